#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The framework's properties file, read as the framework reads it, but saved
// as every save of the instrument is: whole or not at all (writeWholeFile),
// so that a disk filling up never leaves a cut-off file in place of the old
// one. It saves itself the options' time after the last change, and when it
// goes. A file that is none (File()) is never saved.
class PreferencesFile : public juce::PropertiesFile
{
public:
    PreferencesFile (const juce::File& fileToUse, const juce::PropertiesFile::Options& optionsToUse);
    ~PreferencesFile() override;

    // Saves what changed since the last save; a failure keeps the old file
    // and gives the system's reason.
    juce::Result saveChanges();

protected:
    void propertyChanged() override;

private:
    juce::Result writeProperties();

    class SaveTimer : public juce::Timer
    {
    public:
        explicit SaveTimer (PreferencesFile& owner) : preferences (owner) {}
        void timerCallback() override;

    private:
        PreferencesFile& preferences;
    };

    const int millisecondsBeforeSaving;
    SaveTimer saveTimer { *this };

    JUCE_DECLARE_NON_COPYABLE (PreferencesFile)
};
