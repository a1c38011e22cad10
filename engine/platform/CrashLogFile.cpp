#include "engine/platform/CrashLogFile.h"

#include "vorn/core/WindowsHeaders.h"

#include <algorithm>
#include <vector>

#if ! JUCE_WINDOWS
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
// The bytes of the old log that are kept: from the first line break in the
// tail on, or none when the tail has no line break.
size_t startOfKeptLines (const std::vector<char>& tail)
{
    const auto lineBreak = std::find_if (tail.begin(), tail.end(), [] (char c)
                                         { return c == '\n' || c == '\r'; });
    return (size_t) (lineBreak - tail.begin());
}

// The new file that the kept lines of a shortened log are written to.
juce::String pathOfShortenedLog (const juce::String& logPath)
{
    return logPath + ".new";
}
} // namespace

#if JUCE_WINDOWS

namespace
{
// FILE_FLAG_OPEN_REPARSE_POINT opens a symbolic link or junction itself,
// which the attributes then give away; a device (NUL, CON) is no disk file.
HANDLE openLog (const juce::String& path)
{
    const auto opened = CreateFileW (path.toWideCharPointer(),
                                     GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr,
                                     OPEN_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                     nullptr);

    if (opened == INVALID_HANDLE_VALUE)
        return INVALID_HANDLE_VALUE;

    BY_HANDLE_FILE_INFORMATION information {};
    const DWORD refusedAttributes = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;

    if (GetFileType (opened) != FILE_TYPE_DISK
        || ! GetFileInformationByHandle (opened, &information)
        || (information.dwFileAttributes & refusedAttributes) != 0
        || information.nNumberOfLinks != 1)
    {
        CloseHandle (opened);
        return INVALID_HANDLE_VALUE;
    }

    return opened;
}

// Gives back whether all the bytes were written.
bool writeAll (HANDLE file, const char* bytes, size_t numBytes)
{
    while (numBytes > 0)
    {
        DWORD written = 0;

        if (! WriteFile (file, bytes, (DWORD) numBytes, &written, nullptr) || written == 0)
            return false;

        bytes += written;
        numBytes -= written;
    }

    return true;
}
} // namespace

CrashLogFile::CrashLogFile (const juce::File& file)
    : path (file.getFullPathName()),
      handle (INVALID_HANDLE_VALUE)
{
    file.getParentDirectory().createDirectory();
    handle = openLog (path);
}

CrashLogFile::~CrashLogFile()
{
    if (isOpen())
        CloseHandle (handle);
}

bool CrashLogFile::isOpen() const
{
    return handle != INVALID_HANDLE_VALUE;
}

void CrashLogFile::keepLastBytes (juce::int64 maximumSize)
{
    LARGE_INTEGER size {};

    if (! isOpen() || ! GetFileSizeEx (handle, &size) || size.QuadPart <= maximumSize)
        return;

    std::vector<char> tail ((size_t) maximumSize);
    LARGE_INTEGER position {};
    position.QuadPart = size.QuadPart - maximumSize;
    size_t numRead = 0;

    if (SetFilePointerEx (handle, position, nullptr, FILE_BEGIN))
    {
        DWORD bytesRead = 0;

        while (numRead < tail.size()
               && ReadFile (handle, tail.data() + numRead, (DWORD) (tail.size() - numRead), &bytesRead, nullptr)
               && bytesRead > 0)
            numRead += bytesRead;
    }

    if (numRead == 0)
        return;

    tail.resize (numRead);
    const auto start = startOfKeptLines (tail);

    // A file left over from a shortening that was cut short goes first
    // (deleting a link removes the link). CREATE_NEW then makes a file of our
    // own, which takes the log's name in one step once it holds the kept
    // lines; neither file may be open then. The log opens again by its name,
    // shortened or, when the shortening failed, as it was.
    const auto shortenedPath = pathOfShortenedLog (path);
    DeleteFileW (shortenedPath.toWideCharPointer());
    const auto shortened = CreateFileW (shortenedPath.toWideCharPointer(),
                                        GENERIC_WRITE,
                                        0,
                                        nullptr,
                                        CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL,
                                        nullptr);

    if (shortened == INVALID_HANDLE_VALUE)
        return;

    const auto whole = writeAll (shortened, tail.data() + start, tail.size() - start);
    CloseHandle (shortened);
    CloseHandle (handle);

    if (! whole || ! MoveFileExW (shortenedPath.toWideCharPointer(), path.toWideCharPointer(), MOVEFILE_REPLACE_EXISTING))
        DeleteFileW (shortenedPath.toWideCharPointer());

    handle = openLog (path);
}

void CrashLogFile::append (const char* bytes, size_t numBytes)
{
    if (isOpen() && SetFilePointerEx (handle, LARGE_INTEGER {}, nullptr, FILE_END))
        writeAll (handle, bytes, numBytes);
}

#else

namespace
{
// Gives back whether all the bytes were written.
bool writeAll (int descriptor, const char* bytes, size_t numBytes)
{
    while (numBytes > 0)
    {
        const auto written = ::write (descriptor, bytes, numBytes);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
            return false;

        bytes += written;
        numBytes -= (size_t) written;
    }

    return true;
}
} // namespace

// O_NOFOLLOW: a symbolic link at the path is refused (a dangling one too:
// nothing is created where it points). O_NONBLOCK: opening a FIFO returns at
// once. The type and the number of names are checked on the opened file.
CrashLogFile::CrashLogFile (const juce::File& file)
    : path (file.getFullPathName()),
      descriptor (-1)
{
    file.getParentDirectory().createDirectory();

    const auto opened = ::open (file.getFullPathName().toRawUTF8(),
                                O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                                0644);

    if (opened < 0)
        return;

    struct stat status = {};

    if (::fstat (opened, &status) != 0 || ! S_ISREG (status.st_mode) || status.st_nlink != 1)
    {
        ::close (opened);
        return;
    }

    descriptor = opened;
}

CrashLogFile::~CrashLogFile()
{
    if (isOpen())
        ::close (descriptor);
}

bool CrashLogFile::isOpen() const
{
    return descriptor >= 0;
}

void CrashLogFile::keepLastBytes (juce::int64 maximumSize)
{
    struct stat status = {};

    if (! isOpen() || ::fstat (descriptor, &status) != 0 || status.st_size <= maximumSize)
        return;

    std::vector<char> tail ((size_t) maximumSize);
    const auto tailStart = (off_t) (status.st_size - maximumSize);
    size_t numRead = 0;

    while (numRead < tail.size())
    {
        const auto result = ::pread (descriptor, tail.data() + numRead, tail.size() - numRead, tailStart + (off_t) numRead);

        if (result < 0 && errno == EINTR)
            continue;

        if (result <= 0)
            break;

        numRead += (size_t) result;
    }

    if (numRead == 0)
        return;

    tail.resize (numRead);
    const auto start = startOfKeptLines (tail);

    // A file left over from a shortening that was cut short goes first
    // (unlink removes a link, never what it points to); O_EXCL then makes a
    // file of our own, and rename puts it in the log's place in one step.
    const auto shortenedPath = pathOfShortenedLog (path);
    ::unlink (shortenedPath.toRawUTF8());
    const auto shortened = ::open (shortenedPath.toRawUTF8(),
                                   O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                                   status.st_mode & 0777);

    if (shortened < 0)
        return;

    if (! writeAll (shortened, tail.data() + start, tail.size() - start)
        || ::rename (shortenedPath.toRawUTF8(), path.toRawUTF8()) != 0)
    {
        ::close (shortened);
        ::unlink (shortenedPath.toRawUTF8());
        return;
    }

    ::close (descriptor);
    descriptor = shortened;
}

void CrashLogFile::append (const char* bytes, size_t numBytes)
{
    if (isOpen())
        writeAll (descriptor, bytes, numBytes);
}

#endif

void CrashLogFile::logMessage (const juce::String& message)
{
    const auto line = message + juce::newLine;
    append (line.toRawUTF8(), line.getNumBytesAsUTF8());
}

void CrashLogFile::logBanner (const juce::String& welcomeText)
{
    juce::String banner;
    banner << juce::newLine
           << juce::String::repeatedString ("*", 58) << juce::newLine
           << welcomeText << juce::newLine
           << "Log started: " << juce::Time::getCurrentTime().toString (true, true) << juce::newLine;
    logMessage (banner);
}
