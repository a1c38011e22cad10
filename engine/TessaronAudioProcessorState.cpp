// The processor's state: the host's state chunk, presets chosen by MIDI
// program change, and the program-change preset list.

#include "engine/StateChunkFormat.h"
#include "engine/StateLoader.h"
#include "engine/StateSaver.h"
#include "engine/StateTree.h"
#include "engine/TessaronAudioProcessor.h"

namespace
{
// The current names, with an empty name for any part beyond the list.
juce::StringArray getNamesOfAllParts (const SoundNameList& soundNames)
{
    auto names = soundNames.getAll();

    while (names.size() < numParts)
        names.add ({});

    return names;
}
} // namespace

int getLastProgramChange (const juce::MidiBuffer& midi)
{
    int program = -1;

    for (const auto metadata : midi)
        if (metadata.numBytes >= 2 && (metadata.data[0] & 0xf0) == 0xc0)
            program = metadata.data[1];

    return program;
}

//==============================================================================
void TessaronAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const std::lock_guard<std::recursive_mutex> lock (stateChangeLock);

    // The host asks on a thread of its own, while the editor may be undoing
    // or redoing on the message thread: the chunk is made from a copy that
    // holds the current parameter values, leaving the live tree and its undo
    // history alone.
    StateSaver saver (copyStateWithCurrentValues (parameters), destData);

    saver.addIntChild (multiOutStateKey, multiOutput.load() ? 1 : 0);

    const auto names = soundNames.getAll();

    for (int part = 0; part < numParts; ++part)
        saver.addStringChild (getSoundNameKey (part), names[part]);

    saver.addChildElement (ccMapper.createXml());
    saver.addStringChild (presetNameKey, presetManager.currentPresetName.get());
}

void TessaronAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = StateChunkFormat::read (data, sizeInBytes);

    if (xml == nullptr)
        return;

    const std::lock_guard<std::recursive_mutex> lock (stateChangeLock);
    StateLoader loader (parameters, std::move (xml));

    multiOutput = loader.readIntChild (multiOutStateKey, multiOutput.load() ? 1 : 0) > 0;

    auto names = getNamesOfAllParts (soundNames);

    for (int part = 0; part < numParts; ++part)
        names.set (part, loader.readStringChild (getSoundNameKey (part), names[part]));

    soundNames.setAll (names);

    if (const auto mapElement = loader.takeMidiMapElement())
        ccMapper.loadFromXml (*mapElement);

    presetManager.currentPresetName = loader.readStringChild (presetNameKey, presetManager.currentPresetName.get());
}

//==============================================================================
void TessaronAudioProcessor::handleProgramChange (const juce::MidiBuffer& midi)
{
    const auto program = getLastProgramChange (midi);

    if (program < 0)
        return;

    // The editor is attached and detached under the callback lock, which the
    // plug-in client holds for the whole block, so it cannot come or go here.
    if (getActiveEditor() != nullptr)
    {
        setPendingPresetIndex (program);
        return;
    }

    suspendProcessing (true);

    const auto file = presetManager.getPresetFile (presetList.get(), program);

    if (file.getFullPathName().isNotEmpty() && file.existsAsFile())
        performProgramChangeLoad (file);

    suspendProcessing (false);
}

void TessaronAudioProcessor::setPendingPresetIndex (int index)
{
    pendingPresetIndex.store (index, std::memory_order_relaxed);
    pendingPresetLoad.store (true, std::memory_order_release);
}

void TessaronAudioProcessor::refreshPresetList()
{
    presetList = presetManager.listPresetFiles();
}

void TessaronAudioProcessor::performProgramChangeLoad (const juce::File& presetFile)
{
    const std::lock_guard<std::recursive_mutex> lock (stateChangeLock);

    // A file that cannot be read changes nothing, not even the preset's name:
    // the name goes with the state it names.
    if (presetManager.loadPreset (presetFile, parameters).failed())
        return;

    takeSoundNamesFromState();
    presetManager.currentPresetName = presetFile.getFileNameWithoutExtension();
    presetManager.currentPresetPath = presetFile.getFullPathName();
}

void TessaronAudioProcessor::takeSoundNamesFromState()
{
    // Only the root's properties are read: no need for the parameter values
    // that copyState would first write into the tree, and through the undo
    // manager, on the audio thread of a program change.
    const auto& tree = parameters.state;
    auto names = getNamesOfAllParts (soundNames);

    for (int part = 0; part < numParts; ++part)
        names.set (part, tree.getProperty (getSoundNameKey (part), names[part]).toString());

    soundNames.setAll (names);
}

juce::String TessaronAudioProcessor::getSoundNameKey (int part) const
{
    return getPartName (part) + "_" + soundNameSuffix;
}
