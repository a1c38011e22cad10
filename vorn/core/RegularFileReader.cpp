#include "vorn/core/RegularFileReader.h"

#include "vorn/core/WindowsHeaders.h"

#if ! JUCE_WINDOWS
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
#if JUCE_WINDOWS
// A file opened for reading, shared with other readers and writers. A folder
// opens only with FILE_FLAG_BACKUP_SEMANTICS; without it a folder would look
// like a file that is there but cannot be opened, rather than no file at all.
class OpenedFile
{
public:
    explicit OpenedFile (const juce::File& file)
        : handle (CreateFileW (file.getFullPathName().toWideCharPointer(),
                               GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr,
                               OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS,
                               nullptr))
    {
    }

    ~OpenedFile()
    {
        if (isOpen())
            CloseHandle (handle);
    }

    bool isOpen() const { return handle != INVALID_HANDLE_VALUE; }

    // Pipes and character devices (NUL, CON, serial ports) are no disk files.
    bool isRegularFile() const
    {
        BY_HANDLE_FILE_INFORMATION information {};
        return GetFileType (handle) == FILE_TYPE_DISK
               && GetFileInformationByHandle (handle, &information)
               && (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    }

    juce::int64 getSize() const
    {
        LARGE_INTEGER size {};
        return GetFileSizeEx (handle, &size) ? (juce::int64) size.QuadPart : -1;
    }

    // The number of bytes read, 0 at the end of the file, -1 on an error.
    juce::int64 read (void* destination, size_t numBytes)
    {
        DWORD bytesRead = 0;

        if (! ReadFile (handle, destination, (DWORD) numBytes, &bytesRead, nullptr))
            return -1;

        return (juce::int64) bytesRead;
    }

private:
    HANDLE handle;

    JUCE_DECLARE_NON_COPYABLE (OpenedFile)
};
#else
// A file opened for reading. O_NONBLOCK makes opening a FIFO return at once
// instead of waiting for a writer; it changes nothing for regular files.
class OpenedFile
{
public:
    explicit OpenedFile (const juce::File& file)
        : descriptor (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
    {
        if (isOpen() && ::fstat (descriptor, &status) != 0)
            status.st_mode = 0;
    }

    ~OpenedFile()
    {
        if (isOpen())
            ::close (descriptor);
    }

    bool isOpen() const { return descriptor >= 0; }
    bool isRegularFile() const { return S_ISREG (status.st_mode); }
    juce::int64 getSize() const { return (juce::int64) status.st_size; }

    // The number of bytes read, 0 at the end of the file, -1 on an error.
    juce::int64 read (void* destination, size_t numBytes)
    {
        for (;;)
        {
            const auto bytesRead = ::read (descriptor, destination, numBytes);

            if (bytesRead >= 0 || errno != EINTR)
                return (juce::int64) bytesRead;
        }
    }

private:
    int descriptor;
    struct stat status = {};

    JUCE_DECLARE_NON_COPYABLE (OpenedFile)
};
#endif

// Reads the file, whose size was taken when it was opened. Asking for one
// byte more shows a file that has grown since (or a file of the kernel's
// that reports no size): it is refused.
FileReadResult readWholeFile (OpenedFile& opened, juce::int64 size, juce::MemoryBlock& contents)
{
    juce::MemoryBlock buffer ((size_t) size + 1);
    size_t total = 0;

    while (total < buffer.getSize())
    {
        const auto bytesRead = opened.read (static_cast<char*> (buffer.getData()) + total, buffer.getSize() - total);

        if (bytesRead < 0)
            return FileReadResult::missing;

        if (bytesRead == 0)
            break;

        total += (size_t) bytesRead;
    }

    if ((juce::int64) total > size)
        return FileReadResult::tooLarge;

    buffer.setSize (total);
    contents.swapWith (buffer);
    return FileReadResult::read;
}
} // namespace

juce::int64 getMaximumFileSize (FileKind kind)
{
    switch (kind)
    {
        case FileKind::preset:
            return 128 * 1024;
        case FileKind::sound:
            return 16 * 1024;
        case FileKind::midiMap:
            return 64 * 1024;
        case FileKind::preferences:
            return 16 * 1024;
        case FileKind::userDirectories:
            return 16 * 1024;
    }

    return 0;
}

FileReadResult readRegularFile (const juce::File& file, FileKind kind, juce::MemoryBlock& contents)
{
    contents.reset();

    if (file.getFullPathName().isEmpty())
        return FileReadResult::missing;

    OpenedFile opened (file);

    if (! opened.isOpen())
        return FileReadResult::missing;

    if (! opened.isRegularFile())
        return FileReadResult::notRegular;

    const auto size = opened.getSize();

    if (size < 0)
        return FileReadResult::missing;

    if (size > getMaximumFileSize (kind))
        return FileReadResult::tooLarge;

    return readWholeFile (opened, size, contents);
}
