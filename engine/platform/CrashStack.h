#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The calling thread's stack, taken inside the crash handler, as the crash
// log shows it: one frame a line, innermost first, and a line that says
// whether the instrument's own code is on the stack of the code that
// crashed. A host's crash is logged by the instrument's handler as well, so
// without that line a crash of the host would read as the instrument's.
struct CrashStack
{
    juce::String frames;
    juce::String ownCodeLine;
};

CrashStack captureCrashStack();

// Whether the instrument's own code is among the frames of the code that
// crashed. The first frames that lie in the instrument's own library are the
// crash handler's (the log's writer, the signal handler; a sanitizer's
// backtrace may come before them); the first frame outside it after them is
// the system's way into the handler (the signal trampoline, the exception
// dispatcher) or a host's handler that called ours; the crashed code's
// frames follow.
enum class OwnCodeOnStack
{
    yes,
    no,
    notInTheFramesTaken, // none in the frames taken, but the stack goes on
    unknown // the stack could not be followed past the handler
};

// The library of each frame, innermost first (null where it is not known),
// the instrument's own library, and whether the frames taken reached the
// outermost one.
OwnCodeOnStack findOwnCodeOnCrashedStack (const std::vector<const void*>& frameLibraries,
                                          const void* ownLibrary,
                                          bool wholeStackTaken);

// The log's line for each answer.
juce::String describeOwnCodeOnStack (OwnCodeOnStack answer);
