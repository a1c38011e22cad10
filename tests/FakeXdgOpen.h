#pragma once

#include "tests/ScopedEnvironmentVariable.h"

#include <juce_core/juce_core.h>

#include <optional>

#include <csignal>
#include <unistd.h>

// A stand-in for the desktop's xdg-open, first on PATH while it exists: a
// script in a folder of the temporary home that records the arguments it was
// started with, each ended by a NUL byte, and does nothing else. A test hands
// it names that a shell would take for commands ("$(cd;touch pwned)" creates
// "pwned" in the home folder), so it can check both that each name arrives as
// one argument, unchanged, and that nothing in it was run.
//
// Made to keep running, it also records its process number and then stays,
// as xdg-open does while it runs a browser in the foreground, until the
// stand-in goes and ends it.
class FakeXdgOpen
{
public:
    enum class Run
    {
        endsAtOnce,
        keepsRunning
    };

    explicit FakeXdgOpen (Run run = Run::endsAtOnce)
        : folder (home().getChildFile ("fake-desktop")),
          record (folder.getChildFile ("arguments")),
          processRecord (folder.getChildFile ("processes"))
    {
        folder.deleteRecursively();
        folder.createDirectory();

        // The record appears whole or not at all: written aside, then renamed.
        const auto script = folder.getChildFile ("xdg-open");
        const auto recordPath = record.getFullPathName().quoted ('\'');
        const auto partPath = (record.getFullPathName() + ".part").quoted ('\'');
        const auto keepRunning = run == Run::keepsRunning;
        script.replaceWithText ("#!/bin/sh\n"
                                    + juce::String (keepRunning ? "echo $$ >> " + processRecord.getFullPathName().quoted ('\'') + "\n" : "")
                                    + "printf '%s\\0' \"$@\" > " + partPath + " && mv " + partPath + " " + recordPath + "\n"
                                    + (keepRunning ? "exec sleep 30\n" : ""),
                                false,
                                false,
                                "\n");
        script.setExecutePermission (true);
    }

    ~FakeXdgOpen()
    {
        endRunning();
        folder.deleteRecursively();
    }

    // The process numbers of the runs that keep running, in the order they
    // started.
    juce::Array<int> getRunningProcesses() const
    {
        juce::Array<int> processes;

        for (const auto& line : juce::StringArray::fromLines (processRecord.loadFileAsString()))
            if (line.trim().isNotEmpty())
                processes.add (line.getIntValue());

        return processes;
    }

    // Ends the runs that still keep running, and waits (a while at most)
    // until each has ended.
    void endRunning() const
    {
        for (const auto process : getRunningProcesses())
        {
            if (! isSleeping (process))
                continue;

            ::kill (process, SIGKILL);

            for (int waited = 0; waited < 2000 && processState (process) != 'Z' && processState (process) != 0; waited += 10)
                juce::Thread::sleep (10);
        }
    }

    // Each descriptor that the process holds open, as "number -> what it is".
    static juce::StringArray getOpenDescriptors (int process)
    {
        juce::StringArray descriptors;

        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc/" + juce::String (process) + "/fd"), false, "*", juce::File::findFilesAndDirectories))
            descriptors.add (entry.getFile().getFileName() + " -> " + entry.getFile().getNativeLinkedTarget());

        descriptors.sortNatural();
        return descriptors;
    }

    // The fields of /proc/PID/stat after the command's name: state, parent,
    // process group, session; empty once the process is gone.
    static juce::StringArray statusOf (int process)
    {
        const auto stat = juce::File ("/proc/" + juce::String (process) + "/stat").loadFileAsString();
        return juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", {});
    }

    static char processState (int process)
    {
        const auto status = statusOf (process);
        return status.isEmpty() ? 0 : (char) status[0][0];
    }

    static int parentOf (int process) { return statusOf (process)[1].getIntValue(); }
    static int sessionOf (int process) { return statusOf (process)[3].getIntValue(); }

    // This process's children that have ended and were never collected.
    static juce::StringArray zombieChildren()
    {
        juce::StringArray zombies;

        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
        {
            const auto process = entry.getFile().getFileName().getIntValue();

            if (process > 0 && processState (process) == 'Z' && parentOf (process) == (int) ::getpid())
                zombies.add (entry.getFile().getFileName());
        }

        return zombies;
    }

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
    // Only a run of this stand-in is ever ended: its process runs sleep.
    static bool isSleeping (int process)
    {
        return juce::File ("/proc/" + juce::String (process) + "/cmdline").loadFileAsString().startsWith ("sleep");
    }

    juce::File folder, record, processRecord;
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
