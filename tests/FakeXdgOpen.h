#pragma once

#include "tests/ScopedEnvironmentVariable.h"

#include <juce_core/juce_core.h>

#include <optional>

// A stand-in for the desktop's xdg-open, first on PATH while it exists: a
// script in a folder of the temporary home that records the arguments it was
// started with, each ended by a NUL byte, and does nothing else. A test hands
// it names that a shell would take for commands ("$(cd;touch pwned)" creates
// "pwned" in the home folder), so it can check both that each name arrives as
// one argument, unchanged, and that nothing in it was run.
class FakeXdgOpen
{
public:
    FakeXdgOpen()
        : folder (home().getChildFile ("fake-desktop")),
          record (folder.getChildFile ("arguments"))
    {
        folder.deleteRecursively();
        folder.createDirectory();

        // The record appears whole or not at all: written aside, then renamed.
        const auto script = folder.getChildFile ("xdg-open");
        const auto recordPath = record.getFullPathName().quoted ('\'');
        const auto partPath = (record.getFullPathName() + ".part").quoted ('\'');
        script.replaceWithText ("#!/bin/sh\nprintf '%s\\0' \"$@\" > " + partPath + " && mv " + partPath + " " + recordPath + "\n", false, false, "\n");
        script.setExecutePermission (true);
    }

    ~FakeXdgOpen() { folder.deleteRecursively(); }

    // The arguments of the script's next run, once it has recorded them, or
    // nothing when it has not run within the time given.
    std::optional<juce::StringArray> takeArguments (int waitMilliseconds = 10000) const
    {
        for (int waited = 0; waited < waitMilliseconds && ! record.existsAsFile(); waited += 10)
            juce::Thread::sleep (10);

        juce::MemoryBlock bytes;

        if (! record.loadFileAsData (bytes))
            return std::nullopt;

        record.deleteFile();
        juce::StringArray arguments;
        const auto* data = static_cast<const char*> (bytes.getData());
        size_t start = 0;

        for (size_t i = 0; i < bytes.getSize(); ++i)
        {
            if (data[i] == 0)
            {
                arguments.add (juce::String::fromUTF8 (data + start, (int) (i - start)));
                start = i + 1;
            }
        }

        return arguments;
    }

    // Whether a command hidden in a name ran (see above).
    static bool commandWasRun() { return home().getChildFile ("pwned").exists(); }

    static juce::File home() { return juce::File::getSpecialLocation (juce::File::userHomeDirectory); }

private:
    juce::File folder, record;
    ScopedEnvironmentVariable path { "PATH", folder.getFullPathName() + ":" + juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin") };
};

// Folder names that a shell between the instrument and xdg-open would take
// apart: command substitution in both forms, quotes that end a quoted
// argument early, and a line break.
inline const char* const hostileFolderNames[] = {
    "g$(cd;touch pwned)",
    "g`cd;touch pwned`",
    "it's \"quoted\"",
    "x\"; cd; touch pwned; \"",
    "x'; cd; touch pwned; '",
    "two\nlines; cd; touch pwned",
    "-- --help & | ; < > * ? ~ \\",
};
