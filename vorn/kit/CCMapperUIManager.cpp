#include "vorn/kit/CCMapperUIManager.h"

#include "vorn/core/RegularFileReader.h"
#include "vorn/core/XmlParsing.h"
#include "vorn/core/XmlSafeText.h"
#include "vorn/kit/MIDITarget.h"
#include "vorn/kit/UserDocumentsFolder.h"

namespace vorn
{
CCMapperUIManager::CCMapperUIManager (CCMapper* mapper) : ccMapper (mapper) {}

CCMapperUIManager::~CCMapperUIManager() = default;

void CCMapperUIManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* target = dynamic_cast<MIDITarget*> (source);

    if (target == nullptr)
        return;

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
    launchChooser ("LOAD MIDI MAP",
                   juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                   [this] (const juce::File& file)
                   { return loadMidiMapFile (file); });
}

void CCMapperUIManager::saveMidiMap()
{
    launchChooser ("SAVE MIDI MAP",
                   juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::warnAboutOverwriting,
                   [this] (const juce::File& file)
                   { return saveMidiMapFile (file); });
}

void CCMapperUIManager::clearMidiMap() { ccMapper->clear(); }

juce::Result CCMapperUIManager::loadMidiMapFile (const juce::File& file)
{
    // Only a regular file of at most the size of a full map is read: a
    // device or FIFO chosen in the dialog is refused, whatever size it reports.
    juce::MemoryBlock contents;
    const auto readResult = readRegularFile (file, FileKind::midiMap, contents);

    if (readResult == FileReadResult::tooLarge)
        return juce::Result::fail ("The file is too large to be a MIDI map.");

    if (readResult != FileReadResult::read)
        return juce::Result::fail ("The MIDI map file could not be read.");

    const auto element = XmlParsing::parseDocument (contents.getData(), contents.getSize());

    if (element == nullptr)
        return juce::Result::fail ("The MIDI map file is not well-formed XML.");

    if (! ccMapper->loadFromXml (*element))
        return juce::Result::fail ("The file holds no MIDI map.");

    return juce::Result::ok();
}

juce::Result CCMapperUIManager::saveMidiMapFile (const juce::File& file)
{
    const auto element = ccMapper->createXml();

    if (element == nullptr)
        return juce::Result::fail ("There is no MIDI map to save.");

    XmlSafeText::makeElementSafe (*element);

    if (! element->writeTo (file, juce::XmlElement::TextFormat()))
        return juce::Result::fail ("The MIDI map file could not be written.");

    return juce::Result::ok();
}

// The chooser stays alive as a member while its dialog is open; a new dialog
// replaces it. The path is used as the dialog returns it.
void CCMapperUIManager::launchChooser (const juce::String& title,
                                       int flags,
                                       std::function<juce::Result (const juce::File&)> handleFile)
{
    chooser = std::make_unique<juce::FileChooser> (title, getUserDocumentsFolder(), mapFilePattern, true);

    chooser->launchAsync (flags,
                          [manager = juce::WeakReference<CCMapperUIManager> (this), handleFile] (const juce::FileChooser& closed)
                          {
                              const auto file = closed.getResult();

                              if (manager == nullptr || file == juce::File())
                                  return;

                              const auto result = handleFile (file);

                              if (manager != nullptr && manager->onMapFileResult != nullptr)
                                  manager->onMapFileResult (result);
                          });
}
} // namespace vorn
