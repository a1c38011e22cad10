#include "editor/SoundFileValueText.h"
#include "editor/SynthEngineComponent.h"
#include "vorn/core/FileWriting.h"
#include "vorn/core/FolderListing.h"
#include "vorn/core/NumberParsing.h"
#include "vorn/core/SharedConstants.h"
#include "vorn/core/XmlParsing.h"
#include "vorn/core/XmlSafeText.h"

#include <cmath>

namespace
{
const char* const couldNotWriteSoundMessage = "Could not write sound to file.";
}

juce::File SynthEngineComponent::getSoundFolder() const
{
    return juce::File (presetRootPath + juce::File::getSeparatorString() + soundFolderName);
}

//==============================================================================
juce::Array<juce::File> SynthEngineComponent::listSoundFolder() const
{
    return listFilesInNameOrder (getSoundFolder(), soundExtension);
}

juce::StringArray SynthEngineComponent::findSoundFiles() const
{
    juce::StringArray names;

    for (const auto& file : listSoundFolder())
        names.add (file.getFileNameWithoutExtension());

    return names;
}

void SynthEngineComponent::refreshSoundList()
{
    if (listSoundFolder().size() != soundFiles.size())
        soundFiles = findSoundFiles();
}

int SynthEngineComponent::findCurrentSound() const
{
    return soundFiles.indexOf (processor.soundNames[partIndex]);
}

void SynthEngineComponent::loadRandomSound()
{
    refreshSoundList();
    const auto count = soundFiles.size();
    loadSoundAtIndex (count > 0 ? soundRandom.nextInt (count) : 0);
}

void SynthEngineComponent::loadNextSound()
{
    refreshSoundList();
    const auto current = findCurrentSound();
    loadSoundAtIndex (current >= 0 && current < soundFiles.size() - 1 ? current + 1 : 0);
}

void SynthEngineComponent::loadPreviousSound()
{
    refreshSoundList();
    const auto current = findCurrentSound();

    if (current > 0)
        loadSoundAtIndex (current - 1);
    else if (current == 0)
        loadSoundAtIndex (soundFiles.size() - 1);
    else
        loadSoundAtIndex (0);
}

juce::PopupMenu SynthEngineComponent::createSoundMenu (const juce::String& currentName) const
{
    juce::PopupMenu menu;

    for (int index = 0; index < soundFiles.size(); ++index)
    {
        if (soundFiles[index] == currentName)
            menu.addColouredItem (index + 1, soundFiles[index], partColour, true, false);
        else
            menu.addItem (index + 1, soundFiles[index], true, false);
    }

    return menu;
}

void SynthEngineComponent::showSoundMenu()
{
    const auto currentName = processor.soundNames[partIndex];
    refreshSoundList();

    // The list opens inside the editor's window and goes with the panel.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (browser.nameButton.get())
                             .withParentComponent (vorn::findDialogArea (this))
                             .withDeletionCheck (*this)
                             .withItemThatMustBeVisible (1)
                             .withMinimumWidth (40)
                             .withMaximumNumColumns (4);

    createSoundMenu (currentName).showMenuAsync (options, [safeThis = juce::Component::SafePointer<SynthEngineComponent> (this)] (int result)
                                                 {
                                                     if (safeThis != nullptr && result > 0)
                                                         safeThis->loadSoundAtIndex (result - 1); });
}

juce::File SynthEngineComponent::getSoundFile (const juce::String& soundName) const
{
    const auto file = getSoundFolder().getChildFile (soundName + "." + soundExtension);

    if (file.existsAsFile())
        return file;

    // The list also holds files whose extension is written in other letters.
    for (const auto& listed : listSoundFolder())
        if (listed.getFileNameWithoutExtension() == soundName)
            return listed;

    return file;
}

void SynthEngineComponent::loadSoundAtIndex (int index)
{
    if (juce::isPositiveAndBelow (index, soundFiles.size()))
        loadSoundFile (getSoundFile (soundFiles[index]));
}

//==============================================================================
void SynthEngineComponent::readPartParameter (const juce::XmlElement& element, const juce::String& baseID, bool withGestures)
{
    auto* parameter = processor.parameters.getParameter (getParameterID (baseID));

    if (parameter == nullptr)
        return;

    if (withGestures)
        parameter->beginChangeGesture();

    // A missing attribute, or one that is no finite number, rewrites the
    // current value. A stored value outside 0..1 is held at the nearer end
    // before the host is told of it.
    const auto currentValue = parameter->getValue();
    const auto storedValue = element.hasAttribute (baseID) ? NumberParsing::parseDouble (element.getStringAttribute (baseID)) : (double) currentValue;
    parameter->setValueNotifyingHost (std::isfinite (storedValue) ? (float) juce::jlimit (0.0, 1.0, storedValue) : currentValue);

    if (withGestures)
        parameter->endChangeGesture();
}

void SynthEngineComponent::readPartParameterWithRange (const juce::XmlElement& element, const juce::String& baseID, bool withGestures)
{
    readPartParameter (element, baseID, withGestures);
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

    if (element == nullptr || ! element->getTagName().equalsIgnoreCase (soundTag))
        return;

    // The values and the sound name are one step of undo.
    const auto action = processor.editHistory.beginAction();
    const auto withGestures = ! processor.randomiser.hostIsAbletonLive;

    for (const auto* row : PartParameterViews::soundFileOrder)
    {
        const auto& baseID = row->getBaseID (processor.parameterIDs);

        if (row->hasRandomRange)
            readPartParameterWithRange (*element, baseID, withGestures);
        else
            readPartParameter (*element, baseID, withGestures);
    }

    processor.soundNames.set (partIndex, element->getStringAttribute (soundNameAttribute));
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

    const auto soundName = file.getFileNameWithoutExtension();
    element.setAttribute (soundNameAttribute, soundName);

    // The default format: an XML declaration for UTF-8, no document type,
    // lines wrapped after 60 characters.
    XmlSafeText::makeElementSafe (element);
    const auto written = writeXmlDocument (element, file, juce::XmlElement::TextFormat());

    if (written.failed())
    {
        if (systemReason != nullptr)
            *systemReason = written.getErrorMessage();

        return juce::Result::fail (couldNotWriteSoundMessage);
    }

    processor.soundNames.set (partIndex, soundName);
    return juce::Result::ok();
}

void SynthEngineComponent::saveSoundToChosenFile (const juce::File& chosenFile)
{
    const auto file = withSoundExtension (chosenFile);

    saveMessages.saveAfterAskingToReplace (file, [this, file]
                                           {
                                               juce::String systemReason;
                                               const auto result = saveSoundFile (file, &systemReason);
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
    return chosenFile.hasFileExtension (soundExtension) ? chosenFile : chosenFile.withFileExtension (soundExtension);
}

void SynthEngineComponent::showSaveSoundDialog()
{
    saveSoundDialog.show ({ "Save Sound", true, getSoundFolder(), "*." + soundExtension },
                          [this] (const juce::File& chosenFile)
                          { saveSoundToChosenFile (chosenFile); });
}
