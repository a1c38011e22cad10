/*
 * Builds the framework's properties file for the preferences and guards what it reads: a file at
 * the earlier default location is copied in only when no current file exists, and a current file
 * that the checked parser rejects is renamed before the framework opens the path, so the
 * properties start empty instead.
 */
#include "engine/Preferences.h"

#include "engine/SharedConstants.h"
#include "engine/XmlParsing.h"

namespace
{
// JUCE's properties file reads the file with JUCE's own XML parser, which
// must see only documents that expat has read first and that it reads alike.
bool isReadableByTheFramework (const juce::File& file)
{
    return XmlParsing::parseFileForFrameworkReader (file) != nullptr;
}

// Keeps the user's file, under a name that no earlier set-aside file has.
bool moveAside (const juce::File& file)
{
    // The false asks for a number appended without brackets when the plain ".unreadable" name is
    // taken, so no earlier set-aside file is overwritten.
    const auto target = file.getParentDirectory().getNonexistentChildFile (file.getFileName() + ".unreadable", {}, false);
    return file.moveFileTo (target);
}

void copyEarlierFileIntoPlace (const juce::File& file)
{
    const auto earlier = getEarlierPreferencesFile();

    // Copies only into an empty place: an existing current file, even an unreadable one, wins, and
    // an earlier file that fails the check stays where it is.
    if (file.exists() || ! earlier.existsAsFile() || ! isReadableByTheFramework (earlier))
        return;

    if (file.getParentDirectory().createDirectory())
        earlier.copyFileTo (file);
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

std::unique_ptr<juce::PropertiesFile> createPreferencesFile()
{
    const auto file = getPreferencesFile();
    copyEarlierFileIntoPlace (file);

    // When the bad file can't be renamed, the empty path leaves the properties untied to the
    // user's file, so it is neither read nor replaced.
    if (file.existsAsFile() && ! isReadableByTheFramework (file) && ! moveAside (file))
        return std::make_unique<juce::PropertiesFile> (juce::File(), getPreferencesOptions());

    return std::make_unique<juce::PropertiesFile> (file, getPreferencesOptions());
}
