#pragma once

#include <juce_core/juce_core.h>

// The crash log: a text file in the user's application-data folder,
// sub-folder "Tolvane Works", named "TessaronLog.txt". Only the crash handler
// and the editor's "GO TO CRASH LOG" write to it.

// The application crash handler (installed by installCrashHandler). It
// appends the logger's banner, the stack backtrace and the system lines to
// the log, once per process. The argument is the crash information (on POSIX
// systems the signal number, on Windows the exception pointers) and is not
// used.
void writeCrashLog (void* crashInformation);

// Logs the five system lines, one message each.
void logSystemInfo (juce::FileLogger& logger);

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
