#include "engine/Preferences.h"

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

std::unique_ptr<juce::PropertiesFile> createPreferencesFile()
{
    return std::make_unique<juce::PropertiesFile> (getPreferencesOptions());
}
