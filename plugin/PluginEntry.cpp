// The plug-in's entry: the framework's VST 2 client asks here for the
// processor that it wraps. The processor is given the editor layer's factory,
// so that hosts get its window from createEditor, while the engine itself
// knows no window.
//
// The exported entry point VSTPluginMain is ours as well: the framework's own
// (built as juceVSTPluginMain, see CMakeLists.txt) makes the effect, and a
// dispatcher of ours goes in front of the framework's so that effects are
// made and closed one at a time, whatever threads the host uses. On Linux it
// also closes an editor still open when the host closes the effect, before
// the effect.

#include "editor/TessaronAudioProcessorEditor.h"
#include "engine/processor/TessaronAudioProcessor.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <atomic>
#include <mutex>

#if JUCE_LINUX || JUCE_BSD
#include <map>
#include <utility>
#endif

namespace
{
// Held while the framework's entry makes an effect and while its effClose
// closes one. Hosts open and close effects on threads of their own, several
// at once; the framework counts its users, picks its message thread and
// takes its message manager's lock in both, none of it safe against the
// other. One at a time, they run as on a single thread. Never taken on the
// audio thread, nor by anything that the message loop runs: effClose may wait
// under it for the message loop, which never waits for it.
std::mutex lifecycleLock;

#if JUCE_LINUX || JUCE_BSD
// The processor that createPluginFilter makes while the entry holds it is the
// one inside the effect that the entry returns. (A plain variable under the
// lock rather than a thread-local one: dynamic thread-local storage in a
// loaded library trips up leak checkers that scan every thread's storage.)
TessaronAudioProcessor* processorMadeByEntry = nullptr;
#endif
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new TessaronAudioProcessor (createTessaronEditor);

#if JUCE_LINUX || JUCE_BSD
    processorMadeByEntry = processor;
#endif

    return processor;
}

extern "C" AEffect* juceVSTPluginMain (audioMasterCallback host);

namespace
{
// The framework's dispatcher: one function for every effect, known before
// the first effect leaves VSTPluginMain.
std::atomic<AEffectDispatcherProc> frameworkDispatcher { nullptr };

#if JUCE_LINUX || JUCE_BSD

// The processor of each effect not yet closed. Only VSTPluginMain and
// effClose use it, never the audio thread.
std::mutex openEffectsLock;

std::map<AEffect*, TessaronAudioProcessor*>& getOpenEffects()
{
    static std::map<AEffect*, TessaronAudioProcessor*> openEffects;
    return openEffects;
}

void addOpenEffect (AEffect* effect, TessaronAudioProcessor* processor)
{
    const std::lock_guard<std::mutex> lock (openEffectsLock);
    getOpenEffects()[effect] = processor;
}

TessaronAudioProcessor* takeOpenEffect (AEffect* effect)
{
    const std::lock_guard<std::mutex> lock (openEffectsLock);
    auto& openEffects = getOpenEffects();
    const auto found = openEffects.find (effect);

    if (found == openEffects.end())
        return nullptr;

    auto* processor = found->second;
    openEffects.erase (found);
    return processor;
}

// Some hosts close the effect while its editor is open, without closing the
// editor first. The framework then deletes the editor from effClose, and
// while it does, it lets go of the event loop that the host drives: its own
// message thread starts again and paints the editor's window while that is
// being freed. Closed first as effEditClose closes it, the editor goes while
// the host's loop is still held. The host runs the editor on its message
// thread, so effClose from any other thread is left to the framework. (On
// Windows the framework has no message thread of its own to start: the
// editor goes inside the host's own loop.)
void closeEditorBeforeEffect (AEffect* effect, AEffectDispatcherProc dispatcher)
{
    auto* processor = takeOpenEffect (effect);
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (processor != nullptr && processor->getActiveEditor() != nullptr
        && messageManager != nullptr && messageManager->isThisTheMessageThread())
        dispatcher (effect, effEditClose, 0, 0, nullptr, 0.0f);
}
#endif

t_fstPtrInt dispatch (AEffect* effect, int opcode, int index, t_fstPtrInt value, void* const ptr, float opt)
{
    const auto dispatcher = frameworkDispatcher.load();

    if (opcode != effClose)
        return dispatcher (effect, opcode, index, value, ptr, opt);

#if JUCE_LINUX || JUCE_BSD
    // The editor goes first, outside the lock, which only the framework's
    // own close needs.
    closeEditorBeforeEffect (effect, dispatcher);
#endif

    const std::lock_guard<std::mutex> lock (lifecycleLock);
    return dispatcher (effect, opcode, index, value, ptr, opt);
}
} // namespace

// Exported by its visibility on Linux; on Windows exports.def names it.
#if JUCE_WINDOWS
#define TESSARON_EXPORTED_ENTRY extern "C"
#else
#define TESSARON_EXPORTED_ENTRY extern "C" __attribute__ ((visibility ("default")))
#endif

TESSARON_EXPORTED_ENTRY AEffect* VSTPluginMain (audioMasterCallback host)
{
    AEffect* effect = nullptr;

#if JUCE_LINUX || JUCE_BSD
    TessaronAudioProcessor* processor = nullptr;

    {
        const std::lock_guard<std::mutex> lock (lifecycleLock);
        processorMadeByEntry = nullptr;
        effect = juceVSTPluginMain (host);
        processor = std::exchange (processorMadeByEntry, nullptr);
    }

    if (effect == nullptr || processor == nullptr)
        return effect;

    addOpenEffect (effect, processor);
#else
    {
        const std::lock_guard<std::mutex> lock (lifecycleLock);
        effect = juceVSTPluginMain (host);
    }

    if (effect == nullptr)
        return effect;
#endif

    frameworkDispatcher = effect->dispatcher;
    effect->dispatcher = dispatch;
    return effect;
}
