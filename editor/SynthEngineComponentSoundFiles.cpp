/*
 * Browses, loads and saves one part's sound files for the panel. The files in the sound folder are
 * held in soundFiles and refreshed before each browse. The previous, next and random steps place
 * the current sound with findCurrentSound and then call loadSoundAtIndex. Loading parses an XML
 * file carrying soundTag and writes every parameter in PartParameterViews::soundFileOrder as a
 * user edit under one undo action. Saving writes the same parameters and names the sound after the
 * file. lastSoundFile is set on each successful load or save and tells apart list entries with the
 * same name.
 */
#include "editor/SoundFileValueText.h"
#include "editor/SynthEngineComponent.h"
#include "vorn/core/FileWriting.h"
#include "vorn/core/NameLength.h"
#include "vorn/core/NumberParsing.h"
#include "vorn/core/SharedConstants.h"
#include "vorn/core/XmlParsing.h"
#include "vorn/kit/dialogs/FileListMenu.h"
#include "vorn/core/XmlSafeText.h"

#include <cmath>

namespace
{
// This becomes the result's error text when a sound file cannot be written.
const char* const couldNotWriteSoundMessage = "Could not write sound to file.";
}

juce::File SynthEngineComponent::getSoundFolder() const
{
    // The sound folder is the preset root joined with the separator and "Sounds".
    return juce::File (presetRootPath + juce::File::getSeparatorString() + soundFolderName);
}

//==============================================================================
FileBrowsingList SynthEngineComponent::findSoundFiles() const
{
    return { getSoundFolder(), soundExtension };
}

void SynthEngineComponent::refreshSoundList()
{
    auto found = findSoundFiles();

    // The list is replaced only when the file count changes. A rename or swap that keeps the count
    // leaves the old list in place.
    if (found.size() != soundFiles.size())
        soundFiles = std::move (found);
}

int SynthEngineComponent::findCurrentSound (const juce::String& soundName) const
{
    // The name finds the entry, and the last file's path chooses among entries that share the
    // name.
    return soundFiles.indexOfCurrent (soundName, lastSoundFile.getFullPathName());
}

void SynthEngineComponent::loadRandomSound()
{
    refreshSoundList();
    const auto count = soundFiles.size();
    // nextInt gives 0..count-1. An empty list passes 0, which loadSoundAtIndex rejects, so nothing
    // loads.
    loadSoundAtIndex (count > 0 ? soundRandom.nextInt (count) : 0);
}

void SynthEngineComponent::loadNextSound()
{
    refreshSoundList();
    const auto current = findCurrentSound (processor.soundNames[partIndex]);
    // Stepping past the last entry, or starting from a sound not in the list (-1), goes to index
    // 0. With 5 files, current 4 goes to 0 and current 2 goes to 3.
    loadSoundAtIndex (current >= 0 && current < soundFiles.size() - 1 ? current + 1 : 0);
}

void SynthEngineComponent::loadPreviousSound()
{
    refreshSoundList();
    const auto current = findCurrentSound (processor.soundNames[partIndex]);

    // Index 0 wraps to the last entry, and a sound not in the list goes to the first. On an empty
    // list both paths reach an index that loadSoundAtIndex ignores.
    if (current > 0)
        loadSoundAtIndex (current - 1);
    else if (current == 0)
        loadSoundAtIndex (soundFiles.size() - 1);
    else
        loadSoundAtIndex (0);
}

juce::PopupMenu SynthEngineComponent::createSoundMenu (const juce::String& currentName) const
{
    return vorn::createFileListMenu (soundFiles, findCurrentSound (currentName), partColour);
}

void SynthEngineComponent::showSoundMenu()
{
    // The name is read before the refresh; the menu is then built from the refreshed list.
    const auto currentName = processor.soundNames[partIndex];
    refreshSoundList();

    // The list opens inside the editor's window and goes with the panel.
    vorn::showFileListMenu (createSoundMenu (currentName), soundFiles, *browser.nameButton, *this, [this] (const juce::File& file)
                            { loadSoundFile (file); });
}

void SynthEngineComponent::loadSoundAtIndex (int index)
{
    // An index out of range, including any index on an empty list, is ignored.
    if (juce::isPositiveAndBelow (index, soundFiles.size()))
        loadSoundFile (soundFiles.getFile (index));
}

//==============================================================================
void SynthEngineComponent::readPartParameter (const juce::XmlElement& element, const juce::String& baseID, bool withGestures)
{
    auto* parameter = processor.parameters.getParameter (getParameterID (baseID));

    // A parameter this part does not have is skipped, and so is its attribute.
    if (parameter == nullptr)
        return;

    // A missing attribute, or one that is no finite number, rewrites the
    // current value. A stored value outside 0..1 is held at the nearer end
    // before the host is told of it.
    const auto currentValue = parameter->getValue();
    // The attribute key is the base ID with no part added, so a file saved from one part loads
    // into any part. For example, "1.4" loads as 1.0 and "-0.2" as 0.0.
    const auto storedValue = element.hasAttribute (baseID) ? NumberParsing::parseDouble (element.getStringAttribute (baseID)) : (double) currentValue;
    const auto value = std::isfinite (storedValue) ? (float) juce::jlimit (0.0, 1.0, storedValue) : currentValue;
    // Each value goes in as a user edit, with gestures only when withGestures is set.
    vorn::ControlEdits::writeAsUsersEdit (&processor.editHistory, *parameter, value, withGestures);
}

void SynthEngineComponent::readPartParameterWithRange (const juce::XmlElement& element, const juce::String& baseID, bool withGestures)
{
    readPartParameter (element, baseID, withGestures);
    // The companion is read from its own attribute, keyed by the random-range ID of the base ID.
    readPartParameter (element, getRandomRangeID (baseID), withGestures);
}

void SynthEngineComponent::writePartParameter (juce::XmlElement& element, const juce::String& baseID) const
{
    if (auto* parameter = processor.parameters.getParameter (getParameterID (baseID)))
        element.setAttribute (baseID, formatSoundFileValue (parameter->getValue()));
}

void SynthEngineComponent::writePartParameterWithRange (juce::XmlElement& element, const juce::String& baseID) const
{
    writePartParameter (element, baseID);
    writePartParameter (element, getRandomRangeID (baseID));
}

void SynthEngineComponent::loadSoundFile (const juce::File& file)
{
    const auto element = XmlParsing::parseFile (file, FileKind::sound);

    // A file that fails to parse, or whose root tag is not soundTag (compared ignoring case),
    // changes nothing.
    if (element == nullptr || ! element->getTagName().equalsIgnoreCase (soundTag))
        return;

    // The values and the sound name are one step of undo.
    const auto action = processor.editHistory.beginAction();
    // Gestures are left out when the randomiser reports that the host is Ableton Live.
    const auto withGestures = ! processor.randomiser.hostIsAbletonLive;

    for (const auto* row : PartParameterViews::soundFileOrder)
    {
        const auto& baseID = row->getBaseID (processor.parameterIDs);

        if (row->hasRandomRange)
            readPartParameterWithRange (*element, baseID, withGestures);
        else
            readPartParameter (*element, baseID, withGestures);
    }

    // The name is clipped by limitNameLength before it becomes the part's name.
    processor.soundNames.set (partIndex, limitNameLength (element->getStringAttribute (soundNameAttribute)));
    // Remembering the file lets findCurrentSound pick this entry among others with the same name.
    lastSoundFile = file;
}

juce::Result SynthEngineComponent::saveSoundFile (const juce::File& file, juce::String* systemReason)
{
    juce::XmlElement element (soundTag);

    for (const auto* row : PartParameterViews::soundFileOrder)
    {
        const auto& baseID = row->getBaseID (processor.parameterIDs);

        if (row->hasRandomRange)
            writePartParameterWithRange (element, baseID);
        else
            writePartParameter (element, baseID);
    }

    // The sound takes the file's name without extension, so "Bass.tsnd" is saved as "Bass".
    const auto soundName = file.getFileNameWithoutExtension();
    element.setAttribute (soundNameAttribute, soundName);

    // The default format: an XML declaration for UTF-8, no document type,
    // lines wrapped after 60 characters.
    XmlSafeText::makeElementSafe (element);
    // The text is made safe before writing. A failed write carries couldNotWriteSoundMessage and
    // may fill systemReason.
    const auto written = writeXmlDocument (element, file, juce::XmlElement::TextFormat(), couldNotWriteSoundMessage, systemReason);

    // On failure the part's name and lastSoundFile keep their old values.
    if (written.failed())
        return written;

    // The part's new name is a step of undo, so that undoing and redoing
    // earlier steps never sets a name over it that the user did not see.
    const auto action = processor.editHistory.beginAction();
    processor.soundNames.set (partIndex, soundName);
    lastSoundFile = file;
    return juce::Result::ok();
}

void SynthEngineComponent::saveSoundToChosenFile (const juce::File& chosenFile)
{
    // The sound extension is ensured before the existence check, so the replace question concerns
    // the file that will really be written.
    const auto file = withSoundExtension (chosenFile);

    saveMessages.saveAfterAskingToReplace (file, [this, file]
                                           {
                                               juce::String systemReason;
                                               const auto result = saveSoundFile (file, &systemReason);
                                               // The list is re-read in full rather than through
                                               // refreshSoundList, so an overwrite, which keeps the
                                               // count, still rebuilds the list.
                                               soundFiles = findSoundFiles();

                                               if (result.failed())
                                                   saveMessages.showSaveFailure ("Save Sound", file, result.getErrorMessage(), systemReason); });
}

void SynthEngineComponent::closeDialogs()
{
    saveSoundDialog.close();
    saveMessages.close();
}

//==============================================================================
juce::File SynthEngineComponent::withSoundExtension (const juce::File& chosenFile) const
{
    // A chosen file with another extension, or none, is given the sound extension.
    return withSaveExtension (chosenFile, soundExtension);
}

void SynthEngineComponent::showSaveSoundDialog()
{
    // The dialog opens in the sound folder and lists only files matching "*.tsnd".
    saveSoundDialog.show ({ "Save Sound", true, getSoundFolder(), "*." + soundExtension },
                          [this] (const juce::File& chosenFile)
                          { saveSoundToChosenFile (chosenFile); });
}
