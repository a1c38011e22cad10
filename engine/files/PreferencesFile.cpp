/*
 * Holds the framework's properties in memory but does its own saving. The base class gets options
 * with saving turned off, while the caller's delay is kept apart, as -1 when the caller's options
 * had doNotSave. Each change marks the set as needing a save and restarts the timer. The timer's
 * callback and the destructor call saveChanges, which writes the whole set under the properties
 * lock. It clears that mark only when the write succeeded, so a failed save is tried again at the
 * next change or at destruction.
 */
#include "engine/files/PreferencesFile.h"

#include "vorn/core/FileWriting.h"

namespace
{
// The framework's own saving is turned off: it would trust a write that
// stopped part-way.
juce::PropertiesFile::Options withoutFrameworkSaving (juce::PropertiesFile::Options options)
{
    options.doNotSave = true;
    return options;
}
} // namespace

PreferencesFile::PreferencesFile (const juce::File& fileToUse, const juce::PropertiesFile::Options& optionsToUse)
    : juce::PropertiesFile (fileToUse, withoutFrameworkSaving (optionsToUse)),
      millisecondsBeforeSaving (optionsToUse.doNotSave ? -1 : optionsToUse.millisecondsBeforeSaving)
{
}

PreferencesFile::~PreferencesFile()
{
    saveTimer.stopTimer();
    saveChanges();
}

void PreferencesFile::propertyChanged()
{
    sendChangeMessage();
    setNeedsToBeSaved (true);

    // A positive delay restarts the countdown, so a run of changes is written once, that long
    // after the last. A negative delay saves nothing here.
    if (millisecondsBeforeSaving > 0)
        saveTimer.startTimer (millisecondsBeforeSaving);
    else if (millisecondsBeforeSaving == 0)
        saveChanges();
}

void PreferencesFile::SaveTimer::timerCallback()
{
    stopTimer();
    preferences.saveChanges();
}

juce::Result PreferencesFile::saveChanges()
{
    const juce::ScopedLock propertiesLock (getLock());

    if (! needsToBeSaved())
        return juce::Result::ok();

    const auto result = writeProperties();

    if (result.wasOk())
        setNeedsToBeSaved (false);

    return result;
}

// The framework's XML form: a "VALUE" element for each property, holding a
// value that is XML as a child element and any other as its "val".
juce::Result PreferencesFile::writeProperties()
{
    const auto target = getFile();

    if (millisecondsBeforeSaving < 0 || target == juce::File())
        return juce::Result::fail ("The preferences are not saved.");

    const auto folderMade = target.getParentDirectory().createDirectory();

    if (folderMade.failed())
        return folderMade;

    juce::XmlElement document ("PROPERTIES");
    const auto& values = getAllProperties();

    for (int i = 0; i < values.size(); ++i)
    {
        auto* entry = document.createNewChildElement ("VALUE");
        entry->setAttribute ("name", values.getAllKeys()[i]);

        if (auto childElement = juce::parseXML (values.getAllValues()[i]))
            entry->addChildElement (childElement.release());
        else
            entry->setAttribute ("val", values.getAllValues()[i]);
    }

    return writeXmlDocument (document, target, {});
}
