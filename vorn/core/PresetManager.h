#pragma once

#include "vorn/core/LockedValue.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vorn
{
// Preset folders, preset files, and the name and path of the current preset.
//
// A preset file holds the whole parameter state tree as an XML document:
// the declaration for UTF-8, an empty line, a document-type line of a single
// space, another empty line, then the tree indented with attributes wrapped at
// 60 columns, every line ending in CR LF. Reading takes a well-formed XML
// document within the preset limits of XmlParsing, since a program change
// reads it on the audio thread, and makes its root element the new state
// tree.
//
// The name and path are read by the editor, written by preset loads on the
// message thread and on the audio thread (program change), and read and
// restored by the state chunk on the host's thread, so each is a LockedValue.
//
// The new state tree that a loaded file gives is made by the function that
// the owner hands over: the engine's, which makes the tree tidy on the way
// (engine/state/StateTree.h).
class PresetManager
{
public:
    using StateTreeMaker = juce::ValueTree (*) (const juce::XmlElement& rootElement,
                                                const juce::AudioProcessorValueTreeState& state);

    explicit PresetManager (StateTreeMaker stateTreeMaker);

    juce::String getPresetExtension() const;
    juce::String getPresetWildcard() const;

    juce::File getPresetRootFolder() const;
    juce::File getPresetListFolder() const;

    // Creates the preset root folder and its "MIDI" folder; failures are
    // ignored.
    void createPresetFolders() const;

    // File names, with extension, of the preset files directly in the "MIDI"
    // folder (extension "tpp" in any letter case), in name order without
    // regard to case (listFilesInNameOrder), so that a program number picks
    // the same preset on every machine.
    juce::StringArray listPresetFiles() const;

    // The "MIDI" folder's file named by the list entry, or a file with no path
    // when the index is outside the list.
    juce::File getPresetFile (const juce::StringArray& presetList, int index) const;

    juce::File getUserDefaultPresetFile() const;

    // Writes the tree to the file in the preset layout. Callers pass
    // copyStateWithCurrentValues of the value-tree state, which holds the
    // current parameter values without writing them into the live tree.
    // A failed write gives couldNotWriteMessage, and the system's reason in
    // systemReason when one is asked for and the system gave one.
    juce::Result savePreset (const juce::ValueTree& stateTree, const juce::File& file, juce::String* systemReason = nullptr) const;

    // Makes the file's root element the value-tree state's tree. A file that
    // is missing, unreadable, not well-formed XML or beyond the preset limits
    // leaves the state as it was.
    juce::Result loadPreset (const juce::File& file, juce::AudioProcessorValueTreeState& state) const;

    // Loads the default preset when it exists, otherwise the fallback preset
    // of that name in the root folder when it exists, and sets the current
    // name and path; with neither file nothing changes.
    void loadStartupPreset (juce::AudioProcessorValueTreeState& state, const juce::String& fallbackName);

    // Saves the tree as the default preset, as savePreset does; the current
    // name and path stay.
    juce::Result saveUserDefault (const juce::ValueTree& stateTree, juce::String* systemReason = nullptr) const;

    LockedValue<juce::String> currentPresetName { "INIT" };
    LockedValue<juce::String> currentPresetPath;

    static const char* const invalidPresetDataMessage;
    static const char* const couldNotWriteMessage;
    static const char* const invalidPresetFileMessage;

private:
    const StateTreeMaker makeStateTree;
};
} // namespace vorn
