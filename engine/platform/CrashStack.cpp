/*
 * Takes the crashing thread's stack for the crash log: up to 128 return addresses, the library
 * that each one lies in, and from those libraries an answer to whether the instrument's own code
 * is among the frames of the code that crashed. The platform parts differ only in how frames are
 * taken, how a frame's library is found and how the frames are written out. captureCrashStack
 * joins them with findOwnCodeOnCrashedStack and describeOwnCodeOnStack into the two strings of a
 * CrashStack.
 */
#include "engine/platform/CrashStack.h"

#include "vorn/core/SharedConstants.h"
#include "vorn/core/WindowsHeaders.h"

#include <algorithm>

#if ! JUCE_WINDOWS
#include <cstdlib>
#include <dlfcn.h>
#include <execinfo.h>
#endif

namespace
{
// The size of the frame array; a capture that fills all 128 slots is taken as a stack that may go
// deeper.
constexpr int maximumFrames = 128;

#if JUCE_WINDOWS
const void* libraryOf (const void* address)
{
    HMODULE module = nullptr;

    // FROM_ADDRESS makes the second argument an address inside a module rather than a name, and
    // UNCHANGED_REFCOUNT leaves the module's load count alone, so nothing has to be freed; the
    // handle is the module's base address.
    if (GetModuleHandleExW (GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR> (address),
                            &module))
        return module;

    return nullptr;
}

// The framework's backtrace has no MinGW form (and no debug symbols that
// Windows could read), so each frame is named by its module and the offset
// into it, which the linker's map or addr2line turns into a function.
juce::String describeFrames (void* const* frames, int numFrames, const std::vector<const void*>& libraries)
{
    juce::String text;

    for (int i = 0; i < numFrames; ++i)
    {
        wchar_t modulePath[MAX_PATH] = {};
        const auto* module = libraries[(size_t) i];
        text << i << ": ";

        if (module != nullptr && GetModuleFileNameW ((HMODULE) module, modulePath, MAX_PATH) > 0)
        {
            // A frame at base + 0x1a2b is written as "<module file name> + 0x1a2b".
            const auto offset = static_cast<const char*> (frames[i]) - static_cast<const char*> (module);
            text << juce::File (juce::String (modulePath)).getFileName() << " + 0x" << juce::String::toHexString (static_cast<juce::int64> (offset));
        }
        else
        {
            // Without a module or its file name, the bare address is all that is written.
            text << "0x" << juce::String::toHexString (static_cast<juce::int64> (reinterpret_cast<juce::pointer_sized_int> (frames[i])));
        }

        text << juce::newLine;
    }

    return text;
}

int takeFrames (void** frames)
{
    // Skips no frames, so the handler's own frames come first, as findOwnCodeOnCrashedStack
    // expects.
    return static_cast<int> (CaptureStackBackTrace (0, maximumFrames, frames, nullptr));
}
#else
// The loader's lookup, as backtrace_symbols makes for every frame it names:
// the base address of the library that holds the address.
const void* libraryOf (const void* address)
{
    Dl_info info {};
    // dladdr gives 0 for an address in no loaded object, which becomes a null library.
    return dladdr (address, &info) != 0 ? info.dli_fbase : nullptr;
}

// As the framework's backtrace: each frame as backtrace_symbols names it.
juce::String describeFrames (void* const* frames, int numFrames, const std::vector<const void*>&)
{
    juce::String text;
    // One block, freed below with free; when it is null the frames are written as bare addresses.
    char** names = backtrace_symbols (frames, numFrames);

    for (int i = 0; i < numFrames; ++i)
    {
        if (names != nullptr)
            text << names[i];
        else
            text << "0x" << juce::String::toHexString (static_cast<juce::int64> (reinterpret_cast<juce::pointer_sized_int> (frames[i])));

        text << juce::newLine;
    }

    ::free (names);
    return text;
}

int takeFrames (void** frames)
{
    return ::backtrace (frames, maximumFrames);
}
#endif
} // namespace

CrashStack captureCrashStack()
{
    void* frames[maximumFrames] = {};
    const auto numFrames = takeFrames (frames);

    std::vector<const void*> libraries;
    libraries.reserve ((size_t) numFrames);

    for (int i = 0; i < numFrames; ++i)
        libraries.push_back (libraryOf (frames[i]));

    // This function's address gives the base of the library it is in, found by the same lookup as
    // the frames, so the two compare equal.
    const auto* ownLibrary = libraryOf (reinterpret_cast<const void*> (&captureCrashStack));
    // Fewer than 128 frames means the capture reached the outermost frame.
    const auto answer = findOwnCodeOnCrashedStack (libraries, ownLibrary, numFrames < maximumFrames);
    return { describeFrames (frames, numFrames, libraries), describeOwnCodeOnStack (answer) };
}

OwnCodeOnStack findOwnCodeOnCrashedStack (const std::vector<const void*>& frameLibraries,
                                          const void* ownLibrary,
                                          bool wholeStackTaken)
{
    const auto end = frameLibraries.end();
    // For frame libraries [own, own, system, host, own], handler stops at index 0, crashedCode at
    // index 2, and the search below finds own code at index 4, so the answer is yes.
    const auto handler = std::find (frameLibraries.begin(), end, ownLibrary);
    const auto crashedCode = std::find_if (handler, end, [ownLibrary] (const void* library)
                                           { return library != ownLibrary; });

    // This also covers a stack with no frame in the own library (handler is end) and one where
    // every frame from the handler on is the own library's.
    if (ownLibrary == nullptr || crashedCode == end)
        return OwnCodeOnStack::unknown;

    if (std::find (crashedCode, end, ownLibrary) != end)
        return OwnCodeOnStack::yes;

    return wholeStackTaken ? OwnCodeOnStack::no : OwnCodeOnStack::notInTheFramesTaken;
}

juce::String describeOwnCodeOnStack (OwnCodeOnStack answer)
{
    const auto ownCode = productName + "'s own code";

    switch (answer)
    {
        case OwnCodeOnStack::yes: return ownCode + " is on the crashing thread's stack.";
        case OwnCodeOnStack::no: return ownCode + " is not on the crashing thread's stack: the crash is in the host or in another library.";
        case OwnCodeOnStack::notInTheFramesTaken: return ownCode + " is not in the frames taken of the crashing thread's stack, which goes deeper.";
        case OwnCodeOnStack::unknown: break;
    }

    return "Whether " + ownCode + " is on the crashing thread's stack could not be told.";
}
