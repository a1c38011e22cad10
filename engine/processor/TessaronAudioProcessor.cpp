#include "engine/processor/TessaronAudioProcessor.h"

#include "engine/dsp/TessaronSynthSound.h"
#include "engine/dsp/TessaronSynthVoice.h"
#include "engine/parameters/FiniteParameter.h"

namespace
{
using TextFunction = juce::String (*) (float);

constexpr int triggerProbabilityList = numParts;

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const juce::String& id,
                                                           const juce::String& name,
                                                           const juce::String& label,
                                                           juce::NormalisableRange<float> range,
                                                           float defaultValue,
                                                           TextFunction toText)
{
    FiniteParameter::ValueToText valueToText;

    if (toText != nullptr)
        valueToText = [toText] (float value)
        { return toText (value); };

    return std::make_unique<FiniteParameter> (juce::ParameterID { id }, name, label, range, defaultValue, std::move (valueToText));
}

// The value-tree state is its own timer (a private base, which the cast
// reaches).
juce::Timer& parameterTimerOf (juce::AudioProcessorValueTreeState& state)
{
    return (juce::Timer&) state;
}
} // namespace

// Always gives back true.
bool TessaronAudioProcessor::stopParameterTimer (juce::AudioProcessorValueTreeState& state)
{
    parameterTimerOf (state).stopTimer();
    return true;
}

//==============================================================================
TessaronAudioProcessor::BusesProperties TessaronAudioProcessor::makeBusesProperties()
{
    // The first numParts buses are stereo and enabled, the first named "MAIN" and the others by
    // part; the rest up to numOutputBuses are added disabled and named "--".
    BusesProperties buses;

    for (int part = 0; part < numParts; ++part)
        buses.addBus (false, part == 0 ? juce::String ("MAIN") : getPartDisplayName (part), juce::AudioChannelSet::stereo(), true);

    for (int spare = numParts; spare < numOutputBuses; ++spare)
        buses.addBus (false, "--", juce::AudioChannelSet::stereo(), false);

    return buses;
}

TessaronAudioProcessor::TessaronAudioProcessor (EditorFactory editorFactoryToUse)
    : juce::AudioProcessor (makeBusesProperties()),
      // The parameter store writes every value change into its tree, from
      // whichever source, host automation included; it does so without an
      // undo manager, and the edit history records the user's own actions.
      parameters (*this, nullptr),
      randomiser (parameters),
      ccMapper (parameters),
      editorFactory (editorFactoryToUse)
{
    presetManager.createPresetFolders();

    // The parameters must exist before the state tree gets its type, the timer runs and the edit
    // history watches them.
    createParameters();
    parameters.state = juce::ValueTree (stateTreeType);
    parameterTimerOf (parameters).startTimerHz (10); // as the value-tree state starts it
    editHistory.watchParameters();

    // Every random amount starts at 1.
    std::fill (randomAmount.begin(), randomAmount.end(), 1.0f);

    for (int voice = 0; voice < numVoices; ++voice)
        synth.addVoice (new TessaronSynthVoice());

    synth.addSound (new TessaronSynthSound());

    // One channel per part and 512 samples each; the master ramp has a single channel.
    partBuffer.setSize (numParts, 512);
    gainRampBuffer.setSize (numParts, 512);
    panRampBuffer.setSize (numParts, 512);
    leftGainBuffer.setSize (numParts, 512);
    rightGainBuffer.setSize (numParts, 512);
    masterRampBuffer.setSize (1, 512);

    for (int part = 0; part < numParts; ++part)
    {
        // A gain ramp starts at 10^-0.3, about 0.501, which as an amplitude is close to -6 dB.
        gainRamps.push_back ({ std::pow (10.0f, -0.3f), 0.0f, 0 });
        panRamps.push_back ({ 0.5f, 0.0f, 0 });
        solo[(size_t) part] = false;
        mute[(size_t) part] = false;
        partMeters[(size_t) part] = 0.0f;
        soundNames.add ("Init");
    }

    // The preset list is read before the startup preset is loaded, and the sound names are taken
    // from the state only after that load, replacing the "Init" entries added above.
    refreshPresetList();
    loadUIScaleFromPreferences();
    presetManager.loadStartupPreset (parameters, "Vorizivod_Ira");

    takeSoundNamesFromState();
}

TessaronAudioProcessor::~TessaronAudioProcessor()
{
    // Saved only when preferences were loaded.
    if (preferences != nullptr)
        preferences->saveChanges(); // under the file's own lock
}

//==============================================================================
void TessaronAudioProcessor::createParameters()
{
    // For each part, the parameters are created in the host order that the view rows give, each
    // with the part's display name as a prefix.
    for (int part = 0; part < numParts; ++part)
    {
        const auto prefix = getPartDisplayName (part) + " ";
        auto& pointers = partParameters[(size_t) part];

        for (const auto* row : PartParameterViews::hostOrder)
        {
            const auto& baseID = row->getBaseID (parameterIDs);
            const auto id = getPartParameterID (baseID, part);

            parameters.createAndAddParameter (makeParameter (id, prefix + row->name, row->label, ranges.*(row->range), row->defaultValue, row->toText));
            // The raw value pointer goes into the row's slot of the part's table.
            pointers.values[(size_t) row->slot] = parameters.getRawParameterValue (id);

            // Rows of the part's own list go to the randomiser list that has the part's number,
            // and trigger probabilities of every part go to the one shared list after them.
            if (row->randomiserList == RandomiserList::ownPart)
                randomiser.addParameter (id, part);
            else if (row->randomiserList == RandomiserList::triggerProbabilities)
                randomiser.addParameter (id, triggerProbabilityList);

            // A row with a random range gets a second parameter, whose pointer fills the row's
            // companion slot.
            if (row->hasRandomRange)
                addRandomRangeParameter (baseID, prefix + row->name + " Probability", part, pointers.values[(size_t) row->getCompanionSlot()]);
        }
    }

    // One master parameter after all parts, with a default of 0 dB.
    parameters.createAndAddParameter (makeParameter (parameterIDs.outputAmplitude, "Output Amplitude", "dB", ranges.levelRange, 0.0f, decibelsValueToText));
    outputAmplitude = parameters.getRawParameterValue (parameterIDs.outputAmplitude);
}

void TessaronAudioProcessor::addRandomRangeParameter (const juce::String& baseID,
                                                      const juce::String& displayName,
                                                      int partIndex,
                                                      std::atomic<float>*& slot)
{
    // The random range ID is derived from the part's own ID, so it is unique for each part.
    const auto id = getRandomRangeID (getPartParameterID (baseID, partIndex));
    parameters.createAndAddParameter (makeParameter (id, displayName, {}, ranges.randomRangeRange, 0.0f, nullptr));
    slot = parameters.getRawParameterValue (id);
}

//==============================================================================
const juce::String TessaronAudioProcessor::getName() const { return "Tessaron"; }

void TessaronAudioProcessor::releaseResources() {}

bool TessaronAudioProcessor::canAddBus (bool isInput) const
{
    // Only output buses may be added, up to numOutputBuses.
    return ! isInput && getBusCount (false) < numOutputBuses;
}

bool TessaronAudioProcessor::canRemoveBus (bool isInput) const
{
    // At least one output bus always stays.
    return ! isInput && getBusCount (false) > 1;
}

double TessaronAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool TessaronAudioProcessor::acceptsMidi() const { return true; }
bool TessaronAudioProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* TessaronAudioProcessor::createEditor()
{
    // Without an editor factory no editor is made.
    return editorFactory != nullptr ? editorFactory (*this) : nullptr;
}

bool TessaronAudioProcessor::hasEditor() const { return true; }

// A single program with no name; changes to the program are ignored.
int TessaronAudioProcessor::getNumPrograms() { return 1; }
int TessaronAudioProcessor::getCurrentProgram() { return 0; }
void TessaronAudioProcessor::setCurrentProgram (int) {}
const juce::String TessaronAudioProcessor::getProgramName (int) { return {}; }
void TessaronAudioProcessor::changeProgramName (int, const juce::String&) {}

bool TessaronAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    // A layout may have no inputs and at most numOutputBuses outputs, each of them stereo.
    if (! layout.inputBuses.isEmpty() || layout.outputBuses.size() > numOutputBuses)
        return false;

    for (const auto& bus : layout.outputBuses)
        if (bus != juce::AudioChannelSet::stereo())
            return false;

    return true;
}
