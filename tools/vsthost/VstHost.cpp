/*
 * Loads a VST 2.x plug-in library, creates its effect through VSTPluginMain and drives it through
 * the effect's dispatcher, answering the plug-in's requests in hostCallback. The callback finds
 * its host through effect->user once that is set, and through the thread-local current only while
 * VSTPluginMain runs. start() and stop() bracket processing; render() sorts MIDI events, splits
 * the requested length into blocks of blockSize and hands each block's events and output slice to
 * processBlock, which advances the samplePosition used for time info. close() sends effClose
 * before unload() releases the library, and repeated calls of either do nothing.
 */
#include "VstHost.h"
#include "WindowsApi.h"

#include <algorithm>
#include <cstring>

#ifndef _WIN32
#include <X11/Xlib.h>
#include <dlfcn.h>
#endif

// Per thread and set only around the VSTPluginMain call, so callbacks the plug-in makes while it
// is being created on that thread reach the host being built.
thread_local VstHost* VstHost::current = nullptr;

namespace
{
using PluginEntry = AEffect* (*) (audioMasterCallback);

// The system's dynamic loader: LoadLibrary on Windows, dlopen elsewhere.
#ifdef _WIN32
void* openLibrary (const std::string& path)
{
    return LoadLibraryA (path.c_str());
}

std::string lastLoaderError()
{
    // Only the numeric error code is reported.
    return "Windows error " + std::to_string (GetLastError());
}

void* findSymbol (void* library, const char* name)
{
    return reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (library), name));
}

void closeLibrary (void* library)
{
    FreeLibrary (static_cast<HMODULE> (library));
}
#else
void* openLibrary (const std::string& path)
{
    // RTLD_NOW resolves every symbol at load, so a library with unresolved symbols fails here;
    // RTLD_LOCAL keeps its symbols from serving later-loaded libraries.
    return dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

std::string lastLoaderError()
{
    // dlerror gives null when no error is recorded, hence the fallback text.
    const auto* message = dlerror();
    return message != nullptr ? message : "unknown error";
}

void* findSymbol (void* library, const char* name)
{
    return dlsym (library, name);
}

void closeLibrary (void* library)
{
    dlclose (library);
}
#endif

// Returned for audioMasterVersion; 2400 is the VST 2.4 host version.
constexpr int hostVstVersion = 2400;
// Fixed tempo in beats per minute behind every time info, always with a 4/4 signature.
constexpr double hostTempo = 120.0;

#ifdef _WIN32
// Windows needs nothing before a plug-in opens its windows.
void prepareWindowSystemForPlugins() {}
#else
// Linux hosts make Xlib safe for threads before any plug-in opens its display
// (a plug-in's editor talks to the X server from its own message thread), and
// keep X errors from ending the process: Xlib's default handler exits, and a
// plug-in's framework sends requests that some window managers refuse.
int ignoreXError (Display*, XErrorEvent*) { return 0; }

void prepareWindowSystemForPlugins()
{
    // The lambda runs once per process, when the first host is built; XInitThreads has effect only
    // as the first Xlib call, so this must run before the plug-in's code does.
    static const bool prepared = []
    {
        XInitThreads();
        XSetErrorHandler (ignoreXError);
        return true;
    }();

    (void) prepared;
}
#endif

// Owns the VstEvents block for one effProcessEvents call: storage holds the header with at least
// one pointer slot, and each pointer points into midi, so a copy of this object would point into
// the original's events.
struct EventList
{
    // VstEvents ends in a flexible array of pointers; this keeps the
    // storage for them beside it.
    explicit EventList (const std::vector<VstHost::MidiEvent>& events, int64_t blockStart)
        : midi (events.size()),
          storage (sizeof (VstEvents) + sizeof (VstEvent*) * std::max<size_t> (events.size(), 1))
    {
        auto* list = header();
        list->numEvents = static_cast<int> (events.size());

        for (size_t i = 0; i < events.size(); ++i)
        {
            auto& m = midi[i];
            // Zeroing clears the fields not set below, such as note length, offset and detune.
            std::memset (&m, 0, sizeof (m));
            m.type = kVstMidiType;
            m.byteSize = sizeof (VstMidiEvent);
            // deltaFrames is the event's offset within the block: an event at sample 1030 in a
            // block starting at 1024 gets 6.
            m.deltaFrames = static_cast<int> (events[i].samplePosition - blockStart);
            std::memcpy (m.midiData, events[i].bytes, 3);
            list->events[i] = reinterpret_cast<VstEvent*> (&m);
        }
    }

    VstEvents* header() { return reinterpret_cast<VstEvents*> (storage.data()); }

    std::vector<VstMidiEvent> midi;
    std::vector<unsigned char> storage;
};
} // namespace

struct TimeInfoAccess
{
    static VstTimeInfo* fill (VstHost& host)
    {
        // One VstTimeInfo per thread: the returned pointer stays valid after the call, and each
        // later request on that thread rewrites it.
        static thread_local VstTimeInfo info;
        std::memset (&info, 0, sizeof (info));
        info.samplePos = static_cast<double> (host.samplePosition);
        info.sampleRate = host.sampleRate;
        info.tempo = hostTempo;
        // Quarter notes from samples: at 44100 Hz and 120 bpm, sample 88200 is 2 seconds, which
        // gives ppqPos 4.
        info.ppqPos = static_cast<double> (host.samplePosition) / host.sampleRate * hostTempo / 60.0;
        info.timeSigNumerator = 4;
        info.timeSigDenominator = 4;
        info.flags = kVstTempoValid | kVstPpqPosValid | kVstTimeSigValid | (host.running ? kVstTransportPlaying : 0);
        return &info;
    }
};

intptr_t VSTCALLBACK VstHost::hostCallback (AEffect* effect, int opcode, int index, intptr_t value, void* ptr, float opt)
{
    // effect->user is set only after VSTPluginMain returns, so calls during creation fall back to
    // current; with no host found, the host-dependent answers are 0.
    auto* host = (effect != nullptr && effect->user != nullptr) ? static_cast<VstHost*> (effect->user) : current;

    switch (opcode)
    {
        case audioMasterVersion:
            return hostVstVersion;
        case audioMasterGetTime:
            return host != nullptr ? reinterpret_cast<intptr_t> (TimeInfoAccess::fill (*host)) : 0;
        case audioMasterGetSampleRate:
            return host != nullptr ? static_cast<intptr_t> (host->sampleRate) : 0;
        case audioMasterGetBlockSize:
            return host != nullptr ? host->blockSize : 0;
        case audioMasterGetCurrentProcessLevel:
            return kVstProcessLevelRealtime;
        case audioMasterGetVendorString:
            std::strcpy (static_cast<char*> (ptr), "Tessaron");
            return 1;
        case audioMasterGetProductString:
            std::strcpy (static_cast<char*> (ptr), "tessaron-host");
            return 1;
        case audioMasterGetVendorVersion:
            return 1;
        case audioMasterAutomate:
            if (host != nullptr)
            {
                ++host->automateCount;

                if (host->onAutomate)
                    host->onAutomate (static_cast<int> (index), opt);
            }
            return 0;
        case audioMasterBeginEdit:
            if (host != nullptr)
                ++host->beginEditCount;
            return 0;
        case audioMasterEndEdit:
            if (host != nullptr)
                ++host->endEditCount;
            return 0;
        case audioMasterCanDo:
            // Answers 1 only for "sizeWindow" and only while onSizeWindow is set; every other
            // capability is denied.
            return host != nullptr && host->onSizeWindow && ptr != nullptr
                           && std::strcmp (static_cast<const char*> (ptr), "sizeWindow") == 0
                       ? 1
                       : 0;
        case audioMasterSizeWindow:
            if (host == nullptr || ! host->onSizeWindow)
                return 0;
            // index carries the requested width and value the height.
            host->onSizeWindow (static_cast<int> (index), static_cast<int> (value));
            return 1;
        default:
            return 0;
    }
}

VstHost::VstHost (const std::string& libraryPath)
{
    // Runs before any plug-in code, so the Xlib thread setup precedes the plug-in's first X call.
    prepareWindowSystemForPlugins();
    library = openLibrary (libraryPath);

    if (library == nullptr)
        throw Error ("cannot load plug-in library '" + libraryPath + "': " + lastLoaderError());

    auto entry = reinterpret_cast<PluginEntry> (findSymbol (library, "VSTPluginMain"));

    if (entry == nullptr)
    {
        closeLibrary (library);
        throw Error ("'" + libraryPath + "' has no VSTPluginMain entry point");
    }

    // current is reset right after the entry call, so later callbacks find this host only through
    // effect->user.
    current = this;
    plugin = entry (&VstHost::hostCallback);
    current = nullptr;

    // kEffectMagic rules out an entry point that returned something other than an AEffect.
    if (plugin == nullptr || plugin->magic != kEffectMagic)
    {
        closeLibrary (library);
        throw Error ("'" + libraryPath + "' returned no VST 2.x plug-in from VSTPluginMain");
    }

    // From here hostCallback finds this host through user, and effOpen is the first dispatcher
    // call.
    plugin->user = this;
    dispatch (effOpen);
}

VstHost::~VstHost()
{
    unload();
}

void VstHost::unload()
{
    // The plug-in is closed first because its code lives in the library about to be released.
    close();

    if (library != nullptr)
        closeLibrary (library);

    library = nullptr;
}

void VstHost::close()
{
    if (plugin == nullptr)
        return;

    // A running plug-in is suspended before effClose, undoing start's steps in reverse.
    if (running)
        stop();

    dispatch (effClose);
    plugin = nullptr;
}

intptr_t VstHost::dispatch (int opcode, int index, intptr_t value, void* ptr, float opt) const
{
    // Once close() has cleared plugin, every dispatch returns 0 without reaching the plug-in.
    return plugin != nullptr ? plugin->dispatcher (plugin, opcode, index, value, ptr, opt) : 0;
}

void VstHost::start (double newSampleRate, int newBlockSize)
{
    sampleRate = newSampleRate;
    blockSize = newBlockSize;
    // The sample rate travels in opt as a float and the block size in value; effMainsChanged with
    // 1 resumes before effStartProcess.
    dispatch (effSetSampleRate, 0, 0, nullptr, static_cast<float> (sampleRate));
    dispatch (effSetBlockSize, 0, blockSize);
    dispatch (effMainsChanged, 0, 1);
    dispatch (effStartProcess);
    running = true;
}

void VstHost::stop()
{
    // Undoes start in reverse: stop processing, then suspend.
    dispatch (effStopProcess);
    dispatch (effMainsChanged, 0, 0);
    running = false;
}

std::string VstHost::readString (int opcode, int index) const
{
    // 256 zeroed bytes receive the plug-in's text; the result ends at the first zero byte.
    char text[256] = {};
    dispatch (opcode, index, 0, text);
    return text;
}

std::string VstHost::effectName() const { return readString (effGetEffectName, 0); }
std::string VstHost::vendorString() const { return readString (effGetVendorString, 0); }
std::string VstHost::productString() const { return readString (effGetProductString, 0); }
int VstHost::vendorVersion() const { return static_cast<int> (dispatch (effGetVendorVersion)); }
int VstHost::category() const { return static_cast<int> (dispatch (effGetPlugCategory)); }

int VstHost::canDo (const std::string& what) const
{
    // Copied because effCanDo takes a non-const pointer.
    std::string text = what;
    return static_cast<int> (dispatch (effCanDo, 0, 0, text.data()));
}

std::string VstHost::parameterName (int index) const { return readString (effGetParamName, index); }
std::string VstHost::parameterLabel (int index) const { return readString (effGetParamLabel, index); }
std::string VstHost::parameterDisplay (int index) const { return readString (effGetParamDisplay, index); }
// These call the effect directly, not through dispatch, so they need an open plug-in.
float VstHost::getParameter (int index) const { return plugin->getParameter (plugin, index); }
void VstHost::setParameter (int index, float value) { plugin->setParameter (plugin, index, value); }

std::vector<uint8_t> VstHost::getChunk() const
{
    void* data = nullptr;
    // The plug-in keeps its buffer; the bytes are copied out, and a null pointer or a size of 0 or
    // less gives an empty chunk.
    const auto size = dispatch (effGetChunk, 0, 0, &data);

    if (data == nullptr || size <= 0)
        return {};

    const auto* bytes = static_cast<const uint8_t*> (data);
    return { bytes, bytes + size };
}

void VstHost::setChunk (const std::vector<uint8_t>& chunk)
{
    // The plug-in receives a writable copy of the given size that lives until the call returns.
    auto copy = chunk;
    dispatch (effSetChunk, 0, static_cast<intptr_t> (copy.size()), copy.data());
}

// offset is both where this block starts in out and the base from which event deltaFrames are
// counted.
void VstHost::processBlock (const std::vector<MidiEvent>& blockEvents, int numSamples, std::vector<std::vector<float>>& out, int64_t offset)
{
    if (! blockEvents.empty())
    {
        EventList list (blockEvents, offset);
        dispatch (effProcessEvents, 0, 0, list.header());
    }

    // A block of no samples still gets a buffer of its own for each channel,
    // as hosts give it: never null, never shared.
    std::vector<std::vector<float>> emptyBlockChannels;
    std::vector<float*> outputs;

    for (auto& channel : out)
    {
        if (numSamples == 0)
            outputs.push_back (emptyBlockChannels.emplace_back (1).data());
        else
            outputs.push_back (channel.data() + offset);
    }

    // Every input pointer shares one silent buffer of at least one sample, and a plug-in with no
    // inputs still gets one pointer.
    std::vector<float> silence (static_cast<size_t> (std::max (numSamples, 1)));
    std::vector<float*> inputs (static_cast<size_t> (std::max (plugin->numInputs, 1)), silence.data());

    plugin->processReplacing (plugin, inputs.data(), outputs.data(), numSamples);
    // The position advances by the samples processed, which the next time info reports.
    samplePosition += numSamples;
}

std::vector<std::vector<float>> VstHost::render (int64_t numSamples, std::vector<MidiEvent> events)
{
    // stable_sort keeps events at equal positions in their given order.
    std::stable_sort (events.begin(), events.end(), [] (const MidiEvent& a, const MidiEvent& b)
                      { return a.samplePosition < b.samplePosition; });

    std::vector<std::vector<float>> out (static_cast<size_t> (plugin->numOutputs), std::vector<float> (static_cast<size_t> (numSamples)));
    auto nextEvent = events.begin();

    // Nothing to render still makes one call of 0 samples, with the events,
    // as hosts make them.
    int64_t done = 0;

    do
    {
        // For example, 1000 samples at a block size of 512 give blocks of 512 and 488.
        const auto length = static_cast<int> (std::min<int64_t> (blockSize, numSamples - done));
        std::vector<MidiEvent> blockEvents;

        // An event joins a block when its position lies before the block's end; a zero-length
        // block takes every remaining event.
        while (nextEvent != events.end() && (nextEvent->samplePosition < done + length || length == 0))
        {
            auto event = *nextEvent++;
            // Positions before the block's start are raised to it, so a negative position is sent
            // at sample 0 of the first block.
            event.samplePosition = std::max (event.samplePosition, done);
            blockEvents.push_back (event);
        }

        processBlock (blockEvents, length, out, done);
        done += length;
    } while (done < numSamples);

    return out;
}
