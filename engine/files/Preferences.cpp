#include "engine/files/Preferences.h"

#include "engine/files/PreferencesFile.h"
#include "vorn/core/FileWriting.h"
#include "vorn/core/RegularFileReader.h"
#include "vorn/core/SharedConstants.h"
#include "vorn/core/XmlParsing.h"

namespace
{
enum class FileState
{
    missing,
    readable,
    unreadable, // a regular file that is not well-formed, or too large
    notRegular // a folder, device or FIFO in the file's place
};

// JUCE's properties file reads the file with JUCE's own XML parser, which
// must see only documents that expat has read first and that it reads alike.
// Only a regular file of a size that preferences can have is read.
FileState getFileState (const juce::File& file, juce::MemoryBlock& contents)
{
    switch (readRegularFile (file, FileKind::preferences, contents))
    {
        case FileReadResult::read:
            return XmlParsing::parseForFrameworkReader (contents) != nullptr ? FileState::readable : FileState::unreadable;
        case FileReadResult::tooLarge:
            return FileState::unreadable;
        case FileReadResult::notRegular:
            return FileState::notRegular;
        case FileReadResult::missing:
            break;
    }

    // Present but not to be opened (no read permission) counts as unreadable.
    return file.exists() ? FileState::unreadable : FileState::missing;
}

// Keeps the user's file, under a name that no earlier set-aside file has.
bool moveAside (const juce::File& file)
{
    const auto target = file.getParentDirectory().getNonexistentChildFile (file.getFileName() + ".unreadable", {}, false);
    return file.moveFileTo (target);
}

// Writes what was read from the earlier file, so that what is copied is what
// was checked.
void copyEarlierFileIntoPlace (const juce::File& file)
{
    if (file.exists() || file.isSymbolicLink())
        return;

    juce::MemoryBlock contents;

    if (getFileState (getEarlierPreferencesFile(), contents) == FileState::readable && file.getParentDirectory().createDirectory())
        writeWholeFile (file, contents.getData(), contents.getSize());
}

std::unique_ptr<PreferencesFile> createUnattachedPreferences()
{
    return std::make_unique<PreferencesFile> (juce::File(), getPreferencesOptions());
}
} // namespace

juce::PropertiesFile::Options getPreferencesOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Tessaron";
    options.folderName = "Tolvane_Works";
    options.filenameSuffix = ".prefs";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

juce::File getPreferencesFile()
{
    const auto options = getPreferencesOptions();
    return getUserApplicationDataFolder()
        .getChildFile (options.folderName)
        .getChildFile (options.applicationName + options.filenameSuffix);
}

juce::File getEarlierPreferencesFile()
{
    return getPreferencesOptions().getDefaultFile();
}

std::unique_ptr<PreferencesFile> createPreferencesFile()
{
    const auto file = getPreferencesFile();
    copyEarlierFileIntoPlace (file);

    juce::MemoryBlock contents;

    switch (getFileState (file, contents))
    {
        case FileState::missing:
        case FileState::readable:
            break;
        case FileState::unreadable:
            if (! moveAside (file))
                return createUnattachedPreferences();
            break;
        case FileState::notRegular:
            return createUnattachedPreferences();
    }

    return std::make_unique<PreferencesFile> (file, getPreferencesOptions());
}
