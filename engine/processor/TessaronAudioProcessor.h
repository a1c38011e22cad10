#pragma once

#include "engine/dsp/PartRamp.h"
#include "engine/dsp/SampleRate.h"
#include "engine/dsp/TessaronSynthesiser.h"
#include "engine/dsp/VoiceSnapshots.h"
#include "engine/files/PreferencesFile.h"
#include "engine/parameters/ParameterSet.h"
#include "engine/parameters/PartParameterTable.h"
#include "engine/parameters/PartRandomiser.h"
#include "engine/platform/CrashHandler.h"
#include "engine/state/EditHistory.h"
#include "engine/state/SoundNameList.h"
#include "engine/state/StateTree.h"
#include "vorn/core/CCMapper.h"
#include "vorn/core/LockedValue.h"
#include "vorn/core/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// The number of the last program change in the buffer (any channel), or -1.
int getLastProgramChange (const juce::MidiBuffer& midi);

// The plug-in's root object. It owns all engine state; the editor reads and
// writes its public fields directly.
//
// The engine knows no window: whoever creates the processor hands it the
// function that makes its editor (the plug-in's entry passes the editor
// layer's). Without one, createEditor makes none, which suits the tests and
// tools that run the engine alone.
class TessaronAudioProcessor : public juce::AudioProcessor
{
    // Declared first, so that the crash handler is in place before the
    // value-tree state, the synthesiser, the randomiser and the controller
    // map are built.
    CrashHandlerInstallation crashHandlerInstallation;

public:
    using EditorFactory = juce::AudioProcessorEditor* (*) (TessaronAudioProcessor&);

    explicit TessaronAudioProcessor (EditorFactory editorFactoryToUse = nullptr);
    ~TessaronAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    bool canAddBus (bool isInput) const override;
    bool canRemoveBus (bool isInput) const override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    //==============================================================================
    void createParameters();
    void addRandomRangeParameter (const juce::String& baseID,
                                  const juce::String& displayName,
                                  int partIndex,
                                  std::atomic<float>*& slot);

    void loadUIScaleFromPreferences();
    void setUIScale (float newScale);

    // Program changes, called from processBlock before anything else: first
    // a request that a window was handed and left when it was hidden, then
    // the block's own last program change. While a window is shown (from
    // effEditOpen to effEditClose, when the host drives its timer) the
    // request is handed to its timer; otherwise the preset is loaded at once
    // on the audio thread, with processing marked suspended, as when no
    // window exists.
    //
    // The window tells the processor when it is shown and hidden; the number
    // of shown windows and of showings share one atomic (windowCounts), so
    // that the audio thread sees in one read whether a window is shown and
    // whether one was shown while it took a waiting request. A waiting
    // request is taken by one exchange (pendingPresetIndex, -1 for none): by
    // the window's timer while a window is shown, by the audio thread at the
    // start of a block when none is; a window that is shown drops it.
    // Wait-free on the audio thread; no lock on the message thread.
    void handleProgramChanges (const juce::MidiBuffer& midi);
    void setPendingPresetIndex (int index);
    void refreshPresetList();

    // Loads the preset that a program change left for the window, if one
    // waits, and clears the request. Message thread, while a window is open.
    void performPendingProgramChange();

    // The window is made (what the user does in it from now on can be
    // undone) or goes. Message thread.
    void windowOpened();
    void windowClosed();

    // The host shows the window (a request still waiting for an earlier
    // window is dropped) or no longer does (the next block carries out a
    // request left for it). Message thread.
    void windowShown();
    void windowHidden();

    // Loads the preset file into the value-tree state, takes the part sound
    // names from it and makes it the current preset (name and path). A file
    // that cannot be read changes nothing. The immediate load on the audio
    // thread and the editor's deferred load both go through here.
    void performProgramChangeLoad (const juce::File& presetFile);

    // Each part's sound name from the state tree's sound-name property; a part
    // whose property is missing keeps its name.
    void takeSoundNamesFromState();

    // Sets the twelve sound-name properties of the tree to the parts' sound
    // names, as a preset file holds them.
    void putSoundNamesIntoTree (juce::ValueTree& tree) const;

    // The name of a part's sound name in the state tree and in the state
    // chunk: the part key, "_" and "Sound_Name".
    juce::String getSoundNameKey (int part) const;

    //==============================================================================
    static constexpr int numOutputBuses = 16;

    // The program number that waits for the window, or -1.
    std::atomic<int> pendingPresetIndex { -1 };
    LockedValue<juce::StringArray> presetList;
    const juce::String multiOutStateKey { outputModeElementName };
    const juce::String soundNameSuffix { soundNameSuffixText };
    int numVoices = 8;
    float partSmoothingTime = 0.07f;

    ParameterRanges ranges;
    ParameterIDs parameterIDs;
    std::array<PartParameterPointers, numParts> partParameters;

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameters;

private:
    // The value-tree state starts, as it is made, a timer that copies values
    // into its tree on the message thread and reads its parameter table
    // without a lock. Stopped at once, it starts again in the constructor once
    // every parameter is in the table and the tree is in place, so that it
    // never reads them while they are being added.
    static bool stopParameterTimer (juce::AudioProcessorValueTreeState& state);
    const bool parameterTimerStopped = stopParameterTimer (parameters);

public:
    vorn::PresetManager presetManager { makeStateTree };
    TessaronSynthesiser synth;

    juce::AudioBuffer<float> partBuffer;
    juce::AudioBuffer<float> gainRampBuffer;
    std::vector<PartRamp> gainRamps;
    juce::AudioBuffer<float> panRampBuffer;
    juce::AudioBuffer<float> leftGainBuffer;
    juce::AudioBuffer<float> rightGainBuffer;
    std::vector<PartRamp> panRamps;
    int partSmoothingSamples = 512;
    double lastUsableSampleRate = SampleRate::initial; // that of the last prepareToPlay that gave a usable rate
    juce::LinearSmoothedValue<float> masterGain { 0.0f };
    juce::AudioBuffer<float> masterRampBuffer;
    std::atomic<float>* outputAmplitude = nullptr;
    float uiScale = 1.0f;

    PartRandomiser randomiser;
    std::array<float, numParts + 1> randomAmount {};
    int selectedPart = 0;
    std::atomic<bool> multiOutput { false };
    bool anySolo = false;
    std::array<bool, numParts> solo {};
    std::array<bool, numParts> mute {};
    std::array<float, (size_t) PartParameterViews::clipboardOrder.getNumParameters()> partClipboard {};
    bool clipboardFilled = false;
    SoundNameList soundNames;
    std::array<std::atomic<float>, numParts> partMeters {};

    vorn::CCMapper ccMapper;
    std::unique_ptr<PreferencesFile> preferences;
    const juce::String uiScaleKey { "UI_Scale" };
    const juce::String presetNameKey { presetNameElementName };

    //==============================================================================
    // Further working storage of the audio thread, sized by prepareToPlay.
    PartSnapshotTables partSnapshots; // this block's settings of the twelve parts
    juce::MidiBuffer pieceMidi; // the MIDI of one piece of an over-long host block
    static constexpr int pieceMidiCapacity = 32768; // bytes reserved for it

    // Held while the whole state is read into a chunk or replaced (from a
    // chunk or by a program-change preset load), so that a chunk never mixes
    // two states. Code that changes the state tree itself (undo and redo,
    // sound names put into the tree) holds it too. The audio thread takes it
    // only for the immediate program-change load. Recursive, in case a host
    // asks for the chunk from inside a parameter notification that a load
    // sends it.
    //
    // Order: this lock comes before the framework's. A replacement holds it
    // while the value-tree state tells every parameter of its new value
    // under the parameter's listener lock, so nothing that the framework
    // calls under one of its locks (parameter listeners, attachments) may
    // wait for it: the edit history's parameter callbacks take no lock.
    std::recursive_mutex stateChangeLock;

    // The undo history of the user's actions in the window (undoManager
    // holds its steps).
    EditHistory editHistory { *this };

private:
    // Program changes on the audio thread (TessaronAudioProcessorState.cpp).
    void carryOutWaitingProgramChange();
    void loadProgramOnAudioThread (int program);

    static constexpr juce::uint64 oneShowing = juce::uint64 { 1 } << 32;
    static constexpr juce::uint64 shownWindowsMask = oneShowing - 1;
    // Shown windows in the low 32 bits, showings ever in the high ones.
    std::atomic<juce::uint64> windowCounts { 0 };

    // Block processing (TessaronAudioProcessorBlock.cpp).
    void processSection (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int offset, int numSamples, bool mainMix);
    void processInPieces (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, bool mainMix);
    void takeParameterSnapshot();
    void copySnapshotsIntoVoices();
    void fillMasterRamp (int numSamples);
    void fillPartRamps (int part, int numSamples);
    void mixPart (juce::AudioBuffer<float>& buffer, int part, int offset, int numSamples, bool mainMix);

    static BusesProperties makeBusesProperties();

    const EditorFactory editorFactory;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessaronAudioProcessor)
};
