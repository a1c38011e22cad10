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
void TessaronAudioProcessor::handleProgramChange (const juce::MidiBuffer& midi)
{
    const auto program = getLastProgramChange (midi);

    if (program < 0)
        return;

    // The plug-in client holds the callback lock for the whole block; a
    // window that closes detaches itself and then waits for that lock before
    // it carries out what it was handed (detachClosingEditor), so a request
    // made here never waits for a later window.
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

void TessaronAudioProcessor::performPendingProgramChange()
{
    // The flag is cleared before the load, so that a request the audio thread
    // makes meanwhile waits for the next turn instead of being lost.
    if (! pendingPresetLoad.exchange (false, std::memory_order_acq_rel))
        return;

    const auto index = pendingPresetIndex.load (std::memory_order_relaxed);
    const auto file = presetManager.getPresetFile (presetList.get(), index);

    if (file.getFullPathName().isNotEmpty() && file.existsAsFile())
        performProgramChangeLoad (file);
}

void TessaronAudioProcessor::detachClosingEditor (juce::AudioProcessorEditor& editor)
{
    // From here on program changes load at once on the audio thread (the
    // plug-in client has usually detached the window already; doing it again
    // changes nothing).
    editorBeingDeleted (&editor);

    // A block that still saw the window hands its request over before it
    // lets go of the callback lock. Holding that lock while the waiting
    // preset loads keeps the order of program changes: a newer one, loaded
    // at once by the next block, cannot come before it.
    const juce::ScopedLock lock (getCallbackLock());
    performPendingProgramChange();
}

void TessaronAudioProcessor::performProgramChangeLoad (const juce::File& presetFile)
{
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
    return getPartName (part) + "_" + soundNameSuffix;
}
