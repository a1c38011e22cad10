#include "vorn/core/FileWriting.h"

#include "vorn/core/WindowsHeaders.h"

#include <system_error>
#include <utility>

#if ! JUCE_WINDOWS
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

const char* const folderInTheWayText = "A folder of that name is in the way.";
const char* const reservedNameText = "That name is reserved by Windows.";

namespace
{
#if JUCE_WINDOWS
juce::Result failWithLastError()
{
    const auto error = GetLastError();
    wchar_t* text = nullptr;
    const auto length = FormatMessageW (FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr,
                                        error,
                                        MAKELANGID (LANG_NEUTRAL, SUBLANG_DEFAULT),
                                        reinterpret_cast<wchar_t*> (&text),
                                        0,
                                        nullptr);
    auto reason = length > 0 && text != nullptr ? juce::String (text, (size_t) length).trim() : juce::String();
    LocalFree (text);

    if (reason.isEmpty())
        reason = "System error " + juce::String ((juce::int64) error);

    return juce::Result::fail (reason);
}

// A file that did not exist before, opened for writing by this writer alone.
class NewFile
{
public:
    // Fails with alreadyExists set when something has the name already.
    juce::Result create (const juce::File& file, bool& alreadyExists)
    {
        handle = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        const auto error = GetLastError();
        alreadyExists = ! isOpen() && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS);
        return isOpen() ? juce::Result::ok() : failWithLastError();
    }

    ~NewFile() { close(); }

    bool isOpen() const { return handle != INVALID_HANDLE_VALUE; }

    // Every byte, or the system's reason why not: a write that takes fewer
    // bytes than given goes on with the rest until the system refuses.
    juce::Result writeAll (const char* data, size_t numBytes)
    {
        while (numBytes > 0)
        {
            const auto chunk = (DWORD) juce::jmin (numBytes, (size_t) (1 << 30));
            DWORD written = 0;

            if (! WriteFile (handle, data, chunk, &written, nullptr))
                return failWithLastError();

            if (written == 0)
            {
                SetLastError (ERROR_DISK_FULL);
                return failWithLastError();
            }

            data += written;
            numBytes -= written;
        }

        return juce::Result::ok();
    }

    juce::Result syncToDisk() { return FlushFileBuffers (handle) ? juce::Result::ok() : failWithLastError(); }

    juce::Result close()
    {
        if (! isOpen())
            return juce::Result::ok();

        const auto closed = CloseHandle (handle);
        handle = INVALID_HANDLE_VALUE;
        return closed ? juce::Result::ok() : failWithLastError();
    }

private:
    HANDLE handle = INVALID_HANDLE_VALUE;
};

// Replacing a folder fails with "Access is denied.": it is never removed.
// So does replacing a read-only file, which the system's move would refuse
// too; some emulations of it would not.
juce::Result renameOver (const juce::File& temporary, const juce::File& file)
{
    const auto attributes = GetFileAttributesW (file.getFullPathName().toWideCharPointer());

    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
    {
        SetLastError (ERROR_ACCESS_DENIED);
        return failWithLastError();
    }

    if (MoveFileExW (temporary.getFullPathName().toWideCharPointer(),
                     file.getFullPathName().toWideCharPointer(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return juce::Result::ok();

    return failWithLastError();
}

void removeFile (const juce::File& file)
{
    DeleteFileW (file.getFullPathName().toWideCharPointer());
}
#else
juce::Result failWithError (int error)
{
    return juce::Result::fail (std::generic_category().message (error));
}

// A file that did not exist before, opened for writing by this writer alone.
class NewFile
{
public:
    // Fails with alreadyExists set when something has the name already.
    // The permissions are those that the framework's writes give.
    juce::Result create (const juce::File& file, bool& alreadyExists)
    {
        do
            descriptor = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0644);
        while (descriptor < 0 && errno == EINTR);

        alreadyExists = ! isOpen() && errno == EEXIST;
        return isOpen() ? juce::Result::ok() : failWithError (errno);
    }

    ~NewFile() { close(); }

    bool isOpen() const { return descriptor >= 0; }

    // Every byte, or the system's reason why not: a write that takes fewer
    // bytes than given (a disk filling up, a limit on the size of files) goes
    // on with the rest, and the next write gives the reason.
    juce::Result writeAll (const char* data, size_t numBytes)
    {
        while (numBytes > 0)
        {
            const auto written = ::write (descriptor, data, numBytes);

            if (written < 0 && errno == EINTR)
                continue;

            if (written < 0)
                return failWithError (errno);

            if (written == 0)
                return failWithError (ENOSPC);

            data += written;
            numBytes -= (size_t) written;
        }

        return juce::Result::ok();
    }

    juce::Result syncToDisk() { return ::fsync (descriptor) == 0 ? juce::Result::ok() : failWithError (errno); }

    // A closing that fails may have lost written data (on a network disk).
    juce::Result close()
    {
        if (! isOpen())
            return juce::Result::ok();

        const auto closed = ::close (std::exchange (descriptor, -1));
        return closed == 0 || errno == EINTR ? juce::Result::ok() : failWithError (errno);
    }

private:
    int descriptor = -1;
};

// The folder's entry for the new file reaches the disk too. Not every file
// system can sync a folder; the file itself is whole either way.
void syncFolder (const juce::File& folder)
{
    const auto descriptor = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (descriptor >= 0)
    {
        ::fsync (descriptor);
        ::close (descriptor);
    }
}

// One rename, which replaces the old file at once. A file never replaces a
// folder this way (the rename fails with "Is a directory").
juce::Result renameOver (const juce::File& temporary, const juce::File& file)
{
    if (::rename (temporary.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) != 0)
        return failWithError (errno);

    syncFolder (file.getParentDirectory());
    return juce::Result::ok();
}

void removeFile (const juce::File& file)
{
    ::unlink (file.getFullPathName().toRawUTF8());
}
#endif

juce::Result writeAndSync (NewFile& opened, const void* data, size_t numBytes)
{
    auto result = opened.writeAll (static_cast<const char*> (data), numBytes);

    if (result.wasOk())
        result = opened.syncToDisk();

    const auto closed = opened.close();
    return result.wasOk() ? closed : result;
}

// Creates the temporary file under a name that nothing has yet.
juce::Result createTemporaryFile (const juce::File& file, NewFile& opened, juce::File& temporary)
{
    juce::Random random;
    auto result = juce::Result::ok();

    for (int attempt = 0; attempt < 20; ++attempt)
    {
        temporary = getTemporaryFileFor (file, juce::String::toHexString (random.nextInt()).paddedLeft ('0', 8));
        bool alreadyExists = false;
        result = opened.create (temporary, alreadyExists);

        if (! alreadyExists)
            break;
    }

    return result;
}
} // namespace

juce::Result moveFileIntoPlace (const juce::File& temporary, const juce::File& file)
{
    return renameOver (temporary, file);
}

juce::Result writeWholeFile (const juce::File& file, const void* data, size_t numBytes)
{
    if (hasReservedName (file))
        return juce::Result::fail (reservedNameText);

    if (file.isDirectory())
        return juce::Result::fail (folderInTheWayText);

    NewFile opened;
    juce::File temporary;
    auto result = createTemporaryFile (file, opened, temporary);

    if (result.failed())
        return result;

    result = writeAndSync (opened, data, numBytes);

    if (result.wasOk())
        result = moveFileIntoPlace (temporary, file);

    if (result.failed())
        removeFile (temporary);

    return result;
}

juce::Result writeXmlDocument (const juce::XmlElement& element,
                               const juce::File& file,
                               const juce::XmlElement::TextFormat& format)
{
    juce::MemoryOutputStream text;
    element.writeTo (text, format);
    return writeWholeFile (file, text.getData(), text.getDataSize());
}

juce::Result writeXmlDocument (const juce::XmlElement& element,
                               const juce::File& file,
                               const juce::XmlElement::TextFormat& format,
                               const juce::String& failureMessage,
                               juce::String* systemReason)
{
    const auto written = writeXmlDocument (element, file, format);

    if (written.wasOk())
        return written;

    if (systemReason != nullptr)
        *systemReason = written.getErrorMessage();

    return juce::Result::fail (failureMessage);
}

juce::File getTemporaryFileFor (const juce::File& file, const juce::String& uniqueText)
{
    // A point and "~" besides the text and the start of the name. Each
    // character dropped from the name takes at least as many bytes as one
    // added, so the temporary name is no longer in bytes either.
    const auto room = juce::jmax (0, file.getFileName().length() - 2);
    const auto text = uniqueText.substring (0, room);
    const auto start = file.getFileNameWithoutExtension().substring (0, room - text.length());
    return file.getSiblingFile ("." + start + "~" + text);
}

SaveTarget findSaveTarget (const juce::File& file)
{
    if (hasReservedName (file))
        return SaveTarget::reservedName;

    if (file.isDirectory())
        return SaveTarget::folder;

    return file.exists() ? SaveTarget::file : SaveTarget::nothing;
}

bool hasReservedName (const juce::File& file)
{
#if JUCE_WINDOWS
    // The system makes the full path of such a name the device's own path
    // ("\\.\CON"), as far as it still keeps the name with an extension.
    const auto path = file.getFullPathName();
    wchar_t fullPath[64] = {};
    const auto length = GetFullPathNameW (path.toWideCharPointer(), (DWORD) juce::numElementsInArray (fullPath), fullPath, nullptr);
    const juce::String devicePrefix ("\\\\.\\");
    return length > 0 && length < (DWORD) juce::numElementsInArray (fullPath)
           && juce::String (fullPath).startsWith (devicePrefix) && ! path.startsWith (devicePrefix);
#else
    juce::ignoreUnused (file);
    return false;
#endif
}

juce::File withSaveExtension (const juce::File& chosen, const juce::String& extension)
{
    const auto dottedExtension = extension.startsWithChar ('.') ? extension : "." + extension;
    const auto name = chosen.getFileName();

    if (name.endsWithIgnoreCase (dottedExtension))
        return chosen;

    return chosen.getSiblingFile (name + dottedExtension);
}

juce::String describeWriteFailure (const juce::File& file, const juce::String& systemReason)
{
    const auto folder = file.getParentDirectory();

    if (hasReservedName (file))
        return reservedNameText;

    if (file.isDirectory())
        return folderInTheWayText;

    if (! folder.isDirectory())
        return folder.getFullPathName() + (folder.exists() ? " is not a folder." : " does not exist.");

    if (systemReason.isNotEmpty())
        return systemReason.trimEnd() + (systemReason.trimEnd().endsWithChar ('.') ? "" : ".");

    if (! folder.hasWriteAccess() || (file.exists() && ! file.hasWriteAccess()))
        return "You have no permission to write there.";

    return "The disk may be full, or the file may be in use by another program.";
}
