#pragma once

#include <juce_core/juce_core.h>

// The crash log's file, opened for appending only when what stands at its
// path is a regular file of its own: a symbolic link there is not followed
// (on Windows, no reparse point), and a directory, device, FIFO or socket,
// or a file that has another name as well (a hard link), is left alone. The
// checks are made on the opened file itself, so nothing can be swapped in
// between the check and the writing. A missing file is created.
//
// It reads and writes with the system's own calls, which are safe inside a
// signal handler; its path, the tail that a shortening keeps and the
// caller's strings are its only allocations.
class CrashLogFile
{
public:
    explicit CrashLogFile (const juce::File& file);
    ~CrashLogFile();

    bool isOpen() const;

    // Shortens the file to its last bytes, from the first line break among
    // them, as the framework's logger does when it opens a log (a tail
    // without a line break is dropped with the rest). The kept lines are
    // written to a new file beside the log, which then takes the log's name
    // in one step: whatever stops the shortening half-way (a crash, the
    // crash handler's time limit, a full disk) leaves the whole old log.
    void keepLastBytes (juce::int64 maximumSize);

    // Appends the message and a CR LF.
    void logMessage (const juce::String& message);

    // Appends the framework logger's banner: an empty line, a row of
    // asterisks, the welcome text and the time the entry starts.
    void logBanner (const juce::String& welcomeText);

private:
    void append (const char* bytes, size_t numBytes);

    juce::String path;

#if JUCE_WINDOWS
    void* handle;
#else
    int descriptor;
#endif

    JUCE_DECLARE_NON_COPYABLE (CrashLogFile)
};
