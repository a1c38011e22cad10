/*
 * Connects the learn menus of parameter controls and MIDI map files to the CCMapper. A
 * MIDITarget's change message carries a learn or forget flag, which is cleared and passed on with
 * the target's parameter ID. Load and save open the FileDialog and return at once. Its callback
 * reads or writes the chosen file, shows any failure through SaveMessages and then hands the
 * result to onMapFileResult.
 */
#include "vorn/kit/CCMapperUIManager.h"

#include "vorn/core/FileWriting.h"
#include "vorn/core/RegularFileReader.h"
#include "vorn/core/XmlParsing.h"
#include "vorn/core/XmlSafeText.h"
#include "vorn/kit/MIDITarget.h"
#include "vorn/kit/dialogs/UserDocumentsFolder.h"

namespace vorn
{
CCMapperUIManager::CCMapperUIManager (CCMapper* mapper, juce::Component* dialogOwner)
    : ccMapper (mapper),
      fileDialog (dialogOwner),
      saveMessages (dialogOwner)
{
}

CCMapperUIManager::~CCMapperUIManager() = default;

void CCMapperUIManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only a MIDITarget carries requests; a message from any other broadcaster is ignored.
    auto* target = dynamic_cast<MIDITarget*> (source);

    if (target == nullptr)
        return;

    // Each flag is cleared before it is served, so a later message does not serve it again; with
    // both set, only learn is served now and forget waits for the next message.
    if (target->learnRequest)
    {
        target->learnRequest = false;
        ccMapper->learnParameter (target->getParameterID());
    }
    else if (target->forgetRequest)
    {
        target->forgetRequest = false;
        ccMapper->forgetParameter (target->getParameterID());
    }
}

void CCMapperUIManager::loadMidiMap()
{
    fileDialog.show ({ "LOAD MIDI MAP", false, getMapFolder(), mapFilePattern },
                     [this] (const juce::File& file)
                     { loadChosenFile (file); });
}

void CCMapperUIManager::loadChosenFile (const juce::File& file)
{
    const auto result = loadMidiMapFile (file);

    if (result.failed())
        saveMessages.showLoadFailure ("LOAD MIDI MAP", file, result.getErrorMessage());

    tellResult (result);
}

void CCMapperUIManager::saveMidiMap()
{
    fileDialog.show ({ "SAVE MIDI MAP", true, getMapFolder(), mapFilePattern },
                     [this] (const juce::File& file)
                     { saveToChosenFile (file); });
}

void CCMapperUIManager::saveToChosenFile (const juce::File& chosen)
{
    // The extension is applied before asking, so the replace question names the file that is
    // actually written.
    const auto file = withMapExtension (chosen);

    saveMessages.saveAfterAskingToReplace (file, [this, file]
                                           {
                                               // Filled by the write when it fails and the system
                                               // gives a reason, for the failure message.
                                               juce::String systemReason;
                                               const auto result = saveMidiMapFile (file, &systemReason);

                                               if (result.failed())
                                                   saveMessages.showSaveFailure ("SAVE MIDI MAP", file, result.getErrorMessage(), systemReason);

                                               tellResult (result); });
}

void CCMapperUIManager::tellResult (const juce::Result& result)
{
    if (onMapFileResult != nullptr)
        onMapFileResult (result);
}

void CCMapperUIManager::closeDialogs()
{
    fileDialog.close();
    saveMessages.close();
}

juce::File CCMapperUIManager::withMapExtension (const juce::File& chosen)
{
    return withSaveExtension (chosen, mapExtension);
}

juce::File CCMapperUIManager::getMapFolder()
{
    return findExistingFolder (getUserDocumentsFolder());
}

void CCMapperUIManager::clearMidiMap() { ccMapper->clear(); }

juce::Result CCMapperUIManager::loadMidiMapFile (const juce::File& file)
{
    // Only a regular file of at most the size of a full map is read: a
    // device or FIFO chosen in the dialog is refused, whatever size it reports.
    juce::MemoryBlock contents;
    const auto readResult = readRegularFile (file, FileKind::midiMap, contents);

    // Too large gets its own message; every other outcome than read shares the generic one.
    if (readResult == FileReadResult::tooLarge)
        return juce::Result::fail ("The file is too large to be a MIDI map.");

    if (readResult != FileReadResult::read)
        return juce::Result::fail ("The MIDI map file could not be read.");

    // Null for a document that is not well-formed or that exceeds the parser's limits.
    const auto element = XmlParsing::parseDocument (contents.getData(), contents.getSize());

    if (element == nullptr)
        return juce::Result::fail ("The MIDI map file is not well-formed XML.");

    if (! ccMapper->loadFromXml (*element))
        return juce::Result::fail ("The file holds no MIDI map.");

    return juce::Result::ok();
}

juce::Result CCMapperUIManager::saveMidiMapFile (const juce::File& file, juce::String* systemReason)
{
    const auto element = ccMapper->createXml();

    if (element == nullptr)
        return juce::Result::fail ("There is no MIDI map to save.");

    // Characters that XML 1.0 cannot carry become U+FFFD, so the written file parses back through
    // loadMidiMapFile.
    XmlSafeText::makeElementSafe (*element);
    return writeXmlDocument (*element, file, juce::XmlElement::TextFormat(), "The MIDI map file could not be written.", systemReason);
}
} // namespace vorn
