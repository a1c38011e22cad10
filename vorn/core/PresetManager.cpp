/*
 * Keeps the preset files under presetRootPath: the "MIDI" folder holds the presets that a program
 * number picks, and the root holds the default and fallback presets. Saving turns a state tree
 * into XML and writes it in the preset text format. Loading parses a file within the preset limits
 * and hands its root to the StateTreeMaker given at construction; the tree it makes replaces the
 * value-tree state. getPresetFile indexes a list that listPresetFiles made, so an index names the
 * same file only while the folder's contents stay as they were when the list was made.
 */
#include "vorn/core/PresetManager.h"

#include "vorn/core/FileWriting.h"
#include "vorn/core/FolderListing.h"
#include "vorn/core/SharedConstants.h"
#include "vorn/core/XmlParsing.h"
#include "vorn/core/XmlSafeText.h"

namespace vorn
{
// The failure texts of the Result that savePreset and loadPreset return.
const char* const PresetManager::invalidPresetDataMessage = "Invalid preset data supplied, failed to save preset.";
const char* const PresetManager::couldNotWriteMessage = "Could not write preset to file.";
const char* const PresetManager::invalidPresetFileMessage = "Invalid preset file supplied, could not load preset.";

namespace
{
    const char* const presetExtension = "tpp";
    const char* const presetListFolderName = "MIDI";

    // JUCE writes a single line end after the document type, where the preset
    // layout has the document-type line followed by an empty line; the second
    // line end therefore travels with the document-type text.
    juce::XmlElement::TextFormat makePresetTextFormat()
    {
        juce::XmlElement::TextFormat format;
        format.customEncoding = "UTF-8";
        format.lineWrapLength = 60;
        format.newLineChars = "\r\n";
        // dtd becomes " \r\n", so the document-type line is a single space ended by this CR LF,
        // and the line end that JUCE adds after it makes the empty line that follows.
        format.dtd = juce::String (" ") + format.newLineChars;
        return format;
    }
} // namespace

// The maker is called by loadPreset on each successful load, so it must accept any root element
// that the preset limits let through.
PresetManager::PresetManager (StateTreeMaker stateTreeMaker) : makeStateTree (stateTreeMaker) {}

juce::String PresetManager::getPresetExtension() const
{
    return presetExtension;
}

juce::String PresetManager::getPresetWildcard() const
{
    return "*." + getPresetExtension();
}

juce::File PresetManager::getPresetRootFolder() const
{
    return juce::File (presetRootPath);
}

juce::File PresetManager::getPresetListFolder() const
{
    return getPresetRootFolder().getChildFile (presetListFolderName);
}

void PresetManager::createPresetFolders() const
{
    getPresetRootFolder().createDirectory();
    getPresetListFolder().createDirectory();
}

juce::StringArray PresetManager::listPresetFiles() const
{
    juce::StringArray names;

    for (const auto& file : listFilesInNameOrder (getPresetListFolder(), getPresetExtension()))
        names.add (file.getFileName());

    return names;
}

juce::File PresetManager::getPresetFile (const juce::StringArray& presetList, int index) const
{
    // Negative indexes and indexes at or past the end give a file with no path: with three names,
    // index 3 or -1 gives {}.
    if (! juce::isPositiveAndBelow (index, presetList.size()))
        return {};

    return getPresetListFolder().getChildFile (presetList[index]);
}

juce::File PresetManager::getUserDefaultPresetFile() const
{
    // withFileExtension gives "User_Default.tpp" in the root folder, not in the "MIDI" folder, so
    // the default preset never shows up among the numbered presets.
    return getPresetRootFolder().getChildFile (defaultPresetName).withFileExtension (getPresetExtension());
}

juce::Result PresetManager::savePreset (const juce::ValueTree& stateTree, const juce::File& file, juce::String* systemReason) const
{
    // createXml gives nullptr for a tree that cannot be turned into XML, and the call then fails
    // before any file is touched.
    const auto xml = stateTree.createXml();

    if (xml == nullptr)
        return juce::Result::fail (invalidPresetDataMessage);

    // Only the copy that createXml made is changed, so the caller's tree stays as it was.
    XmlSafeText::makeElementSafe (*xml);
    return writeXmlDocument (*xml, file, makePresetTextFormat(), couldNotWriteMessage, systemReason);
}

juce::Result PresetManager::loadPreset (const juce::File& file, juce::AudioProcessorValueTreeState& state) const
{
    const auto xml = XmlParsing::parseFile (file, FileKind::preset);

    if (xml == nullptr)
        return juce::Result::fail (invalidPresetFileMessage);

    // The state is replaced only after the whole file has parsed, so a bad file never leaves the
    // state half loaded.
    state.replaceState (makeStateTree (*xml, state));
    return juce::Result::ok();
}

void PresetManager::loadStartupPreset (juce::AudioProcessorValueTreeState& state, const juce::String& fallbackName)
{
    const auto defaultFile = getUserDefaultPresetFile();

    // The default preset wins over the fallback, whatever the fallback name is.
    if (defaultFile.existsAsFile())
    {
        loadPreset (defaultFile, state);
        currentPresetPath = defaultFile.getFullPathName();
        currentPresetName = defaultPresetName;
        return;
    }

    if (fallbackName.isEmpty())
        return;

    // withFileExtension replaces any extension that the name already has: "Init.old" looks for
    // "Init.tpp".
    const auto fallbackFile = getPresetRootFolder().getChildFile (fallbackName).withFileExtension (getPresetExtension());

    if (fallbackFile.existsAsFile())
    {
        loadPreset (fallbackFile, state);
        currentPresetPath = fallbackFile.getFullPathName();
        currentPresetName = fallbackName;
    }
}

juce::Result PresetManager::saveUserDefault (const juce::ValueTree& stateTree, juce::String* systemReason) const
{
    return savePreset (stateTree, getUserDefaultPresetFile(), systemReason);
}
} // namespace vorn
