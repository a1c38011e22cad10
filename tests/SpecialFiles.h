#pragma once

#include <juce_core/juce_core.h>

#include <sys/stat.h>
#include <unistd.h>

// What can stand where the instrument reads one of its files, and is no
// regular file: reading a device never ends, opening a FIFO waits for a
// writer that never comes, and a directory has no contents.
enum class SpecialFile
{
    linkToDevZero,
    fifo,
    directory
};

struct SpecialFileCase
{
    const char* name;
    SpecialFile kind;
};

inline constexpr SpecialFileCase specialFileCases[] = {
    { "a link to /dev/zero", SpecialFile::linkToDevZero },
    { "a FIFO", SpecialFile::fifo },
    { "a directory", SpecialFile::directory },
};

// Replaces whatever is at the path (never following a link) by the special
// file; false when it could not be made.
inline bool makeSpecialFile (SpecialFile kind, const juce::File& file)
{
    file.deleteRecursively();

    if (! file.getParentDirectory().createDirectory())
        return false;

    const auto* path = file.getFullPathName().toRawUTF8();

    switch (kind)
    {
        case SpecialFile::linkToDevZero:
            return ::symlink ("/dev/zero", path) == 0;
        case SpecialFile::fifo:
            return ::mkfifo (path, 0600) == 0;
        case SpecialFile::directory:
            return file.createDirectory().wasOk();
    }

    return false;
}
