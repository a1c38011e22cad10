#pragma once

#include "engine/platform/CrashLogFile.h"

#include <juce_core/juce_core.h>

// The crash log: a text file in the user's application-data folder,
// sub-folder "Tolvane Works", named "TessaronLog.txt". Only the crash handler
// and the editor's "GO TO CRASH LOG" write to it, and only when that name is
// a regular file of its own (CrashLogFile): never through a link.

// The application crash handler (installed by installCrashHandler). It
// appends the logger's banner, a line that says whether the instrument's own
// code is on the crashing thread's stack, the stack backtrace and the system
// lines to the log. One entry is written at a time, and one per crash: it
// gives back false, writing nothing, while an entry is written or once one
// has been (until noteFaultHandledByHost). The argument is the crash
// information (on POSIX systems the signal number, on Windows the exception
// pointers) and is not used.
bool writeCrashLog (void* crashInformation);

// Called by the crash handler when the host's own handler, which it handed
// the fault on to, has taken care of it and returned: the process goes on
// (a host with a garbage collector or a compiler of its own does this). The
// entry that writeCrashLog just wrote gets a last line that says so, and the
// next crash is logged again.
void noteFaultHandledByHost();

// Logs the five system lines, one message each.
void logSystemInfo (CrashLogFile& log);

// Appends a banner and the system lines to the log, creating the file when
// it is missing, and gives back the log file.
juce::File getCrashLogFile();

// The five system lines: product and version, host, operating system, CPU,
// memory.
juce::StringArray getSystemInfoLines();

// "CPU : <count> x <speed> MHz".
juce::String formatCpuLine (int numberOfCpus, int speedInMegahertz);

// "Memory : <size + 1> MB", where the size is the total physical memory in
// whole megabytes (2^20 bytes).
juce::String formatMemoryLine (int memorySizeInMegabytes);

// The last line of an entry after noteFaultHandledByHost.
extern const char* const faultHandledByHostLine;
