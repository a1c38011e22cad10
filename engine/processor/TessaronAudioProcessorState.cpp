// The processor's state: the host's state chunk, presets chosen by MIDI
// program change, and the program-change preset list.

#include "engine/processor/TessaronAudioProcessor.h"
#include "engine/state/StateChunkFormat.h"
#include "engine/state/StateLoader.h"
#include "engine/state/StateSaver.h"
#include "engine/state/StateTree.h"
#include "vorn/core/NameLength.h"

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
    // holds the current parameter values, leaving the live tree alone.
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

    const EditHistory::OutsideChange notTheUsers (editHistory);
    const std::lock_guard<std::recursive_mutex> lock (stateChangeLock);
    editHistory.stateReplaced();
    StateLoader loader (parameters, std::move (xml));

    multiOutput = loader.readIntChild (multiOutStateKey, multiOutput.load() ? 1 : 0) > 0;

    auto names = getNamesOfAllParts (soundNames);

    for (int part = 0; part < numParts; ++part)
        names.set (part, limitNameLength (loader.readStringChild (getSoundNameKey (part), names[part])));

    soundNames.setAll (names);

    if (const auto mapElement = loader.takeMidiMapElement())
        ccMapper.loadFromXml (*mapElement);

    presetManager.currentPresetName = limitNameLength (loader.readStringChild (presetNameKey, presetManager.currentPresetName.get()));
}

//==============================================================================
void TessaronAudioProcessor::handleProgramChanges (const juce::MidiBuffer& midi)
{
    carryOutWaitingProgramChange();

    const auto program = getLastProgramChange (midi);

    if (program < 0)
        return;

    // A window hidden after this test leaves the request to the next block,
    // which carries it out before its own.
    if ((windowCounts.load() & shownWindowsMask) != 0)
    {
        setPendingPresetIndex (program);
        return;
    }

    loadProgramOnAudioThread (program);
}

// A request that a window was handed and did not carry out before it was
// hidden: carried out now, before the block's own program change, so that the
// order of program changes holds. A window shown meanwhile drops it instead.
void TessaronAudioProcessor::carryOutWaitingProgramChange()
{
    if (pendingPresetIndex.load (std::memory_order_relaxed) < 0)
        return;

    const auto counts = windowCounts.load();

    if ((counts & shownWindowsMask) != 0)
        return; // the window's timer carries it out

    const auto program = pendingPresetIndex.exchange (-1);

    // With no window shown the counts change only when one is shown.
    if (program < 0 || windowCounts.load() != counts)
        return;

    loadProgramOnAudioThread (program);
}

void TessaronAudioProcessor::loadProgramOnAudioThread (int program)
{
    suspendProcessing (true);

    const auto file = presetManager.getPresetFile (presetList.get(), program);

    if (file.getFullPathName().isNotEmpty() && file.existsAsFile())
        performProgramChangeLoad (file);

    suspendProcessing (false);
}

void TessaronAudioProcessor::setPendingPresetIndex (int index)
{
    pendingPresetIndex.store (index);
}

void TessaronAudioProcessor::refreshPresetList()
{
    presetList = presetManager.listPresetFiles();
}

void TessaronAudioProcessor::performPendingProgramChange()
{
    // Taken before the load, so that a request the audio thread makes
    // meanwhile waits for the next turn instead of being lost.
    const auto program = pendingPresetIndex.exchange (-1);

    if (program < 0)
        return;

    const auto file = presetManager.getPresetFile (presetList.get(), program);

    if (file.getFullPathName().isNotEmpty() && file.existsAsFile())
        performProgramChangeLoad (file);
}

void TessaronAudioProcessor::windowOpened()
{
    editHistory.windowOpened();
}

void TessaronAudioProcessor::windowClosed()
{
    editHistory.windowClosed();
}

void TessaronAudioProcessor::windowShown()
{
    // Counted before the drop: a block that took the request before the
    // count changed carries it out, one that takes it after sees the change.
    windowCounts.fetch_add (oneShowing + 1);
    pendingPresetIndex.store (-1);
}

void TessaronAudioProcessor::windowHidden()
{
    windowCounts.fetch_sub (1);
}

void TessaronAudioProcessor::performProgramChangeLoad (const juce::File& presetFile)
{
    const EditHistory::OutsideChange notTheUsers (editHistory);
    const std::lock_guard<std::recursive_mutex> lock (stateChangeLock);
    editHistory.stateReplaced();

    // A file that cannot be read changes nothing, not even the preset's name:
    // the name goes with the state it names.
    if (presetManager.loadPreset (presetFile, parameters).failed())
        return;

    takeSoundNamesFromState();
    presetManager.currentPresetName = limitNameLength (presetFile.getFileNameWithoutExtension());
    presetManager.currentPresetPath = presetFile.getFullPathName();
}

void TessaronAudioProcessor::takeSoundNamesFromState()
{
    // Only the root's properties are read: no need for the parameter values
    // that copyState would first write into the tree, on the audio thread of
    // a program change.
    const auto& tree = parameters.state;
    auto names = getNamesOfAllParts (soundNames);

    for (int part = 0; part < numParts; ++part)
        names.set (part, tree.getProperty (getSoundNameKey (part), names[part]).toString());

    soundNames.setAll (names);
}

void TessaronAudioProcessor::putSoundNamesIntoTree (juce::ValueTree& tree) const
{
    const auto names = getNamesOfAllParts (soundNames);

    for (int part = 0; part < numParts; ++part)
        tree.setProperty (getSoundNameKey (part), names[part], nullptr);
}

juce::String TessaronAudioProcessor::getSoundNameKey (int part) const
{
    return getPartParameterID (soundNameSuffix, part);
}
