#pragma once

#include <juce_core/juce_core.h>

// The files that the instrument reads, each kind with the largest size it
// takes: a few times what such a file really holds, so that a hostile file
// cannot stall the reader (on the audio thread, for a program change) or
// fill the memory, and so that what is read can always be written again.
enum class FileKind
{
    preset, // a full preset holds about 22 KB
    sound, // a sound holds about 2 KB
    midiMap, // a map of every parameter holds about 24 KB
    preferences, // the preferences hold a few hundred bytes
    userDirectories // the desktop's list of user folders, about 1 KB
};

juce::int64 getMaximumFileSize (FileKind kind);

enum class FileReadResult
{
    read,
    missing, // no such file, or a path that cannot be opened for reading
    notRegular, // a directory, device, FIFO or socket (also through a link)
    tooLarge
};

// Reads a whole file, when it is a regular file (or a link to one) of at
// most the kind's size, into contents; anything else is refused and leaves
// contents empty. The file is opened without waiting for a writer (a FIFO
// never holds the caller up), and its type and size are checked on the
// opened file itself, so that nothing can be swapped in between the check
// and the read.
FileReadResult readRegularFile (const juce::File& file, FileKind kind, juce::MemoryBlock& contents);
