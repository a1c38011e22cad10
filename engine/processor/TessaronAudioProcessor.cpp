#include "engine/processor/TessaronAudioProcessor.h"

#include "engine/dsp/TessaronSynthSound.h"
#include "engine/dsp/TessaronSynthVoice.h"
#include "engine/parameters/FiniteParameter.h"

namespace
{
using TextFunction = juce::String (*) (float);
using IDField = juce::String ParameterIDs::*;
using RangeField = juce::NormalisableRange<float> ParameterRanges::*;

enum class RandomiserList
{
    none,
    ownPart,
    triggerProbabilities
};

// One row per parameter of a part, in host order. A parameter with a
// random-range companion is followed by it in the host's numbering.
struct PartParameterRow
{
    IDField id;
    const char* name;
    const char* label;
    RangeField range;
    float defaultValue;
    TextFunction toText;
    PartSlot::Index slot;
    int companionSlot; // -1: the parameter has no random range
    RandomiserList randomiserList;
};

using P = ParameterIDs;
using R = ParameterRanges;
using L = RandomiserList;
namespace S = PartSlot;

const PartParameterRow partParameterRows[] = {
    { &P::carrierFreq, "Carrier Frequency", "Hz", &R::frequencyRange, 220.0f, hertzValueToText, S::carrierFreq, S::carrierFreqProb, L::ownPart },
    { &P::modulatorFreq, "Modulator Frequency", "Hz", &R::frequencyRange, 220.0f, hertzValueToText, S::modulatorFreq, S::modulatorFreqProb, L::ownPart },
    { &P::fmDepth, "FM Depth", "%", &R::depthPercentRange, 0.0f, percentValueToText, S::fmDepth, S::fmDepthProb, L::ownPart },
    { &P::oscillatorFeedback, "Oscillator Feedback", "%", &R::depthPercentRange, 0.0f, percentValueToText, S::oscillatorFeedback, S::oscillatorFeedbackProb, L::ownPart },
    { &P::ampEnvAttack, "Amp Envelope Attack", "Ms", &R::attackTimeRange, 10.0f, millisecondsValueToText, S::ampEnvAttack, S::ampEnvAttackProb, L::none },
    { &P::ampEnvRelease, "Amp Envelope Release", "Ms", &R::releaseTimeRange, 200.0f, millisecondsValueToText, S::ampEnvRelease, S::ampEnvReleaseProb, L::ownPart },
    { &P::ampEnvAttackCurve, "Amp Envelope Attack Curve", "", &R::curveRange, 1.0f, nullptr, S::ampEnvAttackCurve, S::ampEnvAttackCurveProb, L::ownPart },
    { &P::ampEnvReleaseCurve, "Amp Envelope Release Curve", "", &R::curveRange, 1.0f, nullptr, S::ampEnvReleaseCurve, S::ampEnvReleaseCurveProb, L::ownPart },
    { &P::cutoff, "Cutoff", "Hz", &R::cutoffFrequencyRange, 11000.0f, hertzValueToText, S::cutoff, S::cutoffProb, L::ownPart },
    { &P::resonance, "Resonance", "%", &R::resonancePercentRange, 0.0f, percentValueToText, S::resonance, S::resonanceProb, L::ownPart },
    { &P::filterMode, "Filter Mode", "", &R::filterModeRange, 0.0f, filterModeValueToText, S::filterMode, -1, L::ownPart },
    { &P::filterModDepth, "Filter Mod Depth", "", &R::bipolarRange, 0.0f, nullptr, S::filterModDepth, S::filterModDepthProb, L::ownPart },
    { &P::pitchEnvRelease, "Pitch Envelope Release", "Ms", &R::pitchReleaseRange, 200.0f, millisecondsValueToText, S::pitchEnvRelease, S::pitchEnvReleaseProb, L::ownPart },
    { &P::pitchEnvReleaseCurve, "Pitch Envelope Release Curve", "", &R::curveRange, 1.0f, nullptr, S::pitchEnvReleaseCurve, S::pitchEnvReleaseCurveProb, L::ownPart },
    { &P::pitchEnvLoop, "Pitch Envelope Loop", "", &R::switchRange, 0.0f, nullptr, S::pitchEnvLoop, -1, L::ownPart },
    { &P::pitchEnvDepth, "Pitch Envelope Depth", "%", &R::depthPercentRange, 0.0f, percentValueToText, S::pitchEnvDepth, S::pitchEnvDepthProb, L::ownPart },
    { &P::triggerProbability, "Trigger Probability", "%", &R::percentRange, 100.0f, percentValueToText, S::triggerProbability, -1, L::triggerProbabilities },
    { &P::velocityRandomAmount, "Random Velocity", "%", &R::percentRange, 0.0f, percentValueToText, S::velocityRandomAmount, -1, L::none },
    { &P::drive, "Drive", "", &R::driveRange, 0.0f, nullptr, S::drive, -1, L::none },
    { &P::level, "Level", "dB", &R::levelRange, -6.0f, decibelsValueToText, S::level, -1, L::none },
    { &P::velocityTracking, "Velocity Tracking", "", &R::switchRange, 0.0f, nullptr, S::velocityTracking, -1, L::none },
    { &P::pan, "Pan", "%", &R::bipolarRange, 0.0f, percentValueToText, S::pan, -1, L::none },
    { &P::solo, "Solo", "", &R::switchRange, 0.0f, nullptr, S::solo, -1, L::none },
    { &P::mute, "Mute", "", &R::switchRange, 0.0f, nullptr, S::mute, -1, L::none },
};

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
} // namespace

//==============================================================================
TessaronAudioProcessor::BusesProperties TessaronAudioProcessor::makeBusesProperties()
{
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

    createParameters();
    parameters.state = juce::ValueTree ("Tessaron");
    editHistory.watchParameters();

    std::fill (randomAmount.begin(), randomAmount.end(), 1.0f);

    for (int voice = 0; voice < numVoices; ++voice)
        synth.addVoice (new TessaronSynthVoice());

    synth.addSound (new TessaronSynthSound());

    partBuffer.setSize (numParts, 512);
    gainRampBuffer.setSize (numParts, 512);
    panRampBuffer.setSize (numParts, 512);
    leftGainBuffer.setSize (numParts, 512);
    rightGainBuffer.setSize (numParts, 512);
    masterRampBuffer.setSize (1, 512);

    for (int part = 0; part < numParts; ++part)
    {
        gainRamps.push_back ({ std::pow (10.0f, -0.3f), 0.0f, 0 });
        panRamps.push_back ({ 0.5f, 0.0f, 0 });
        solo[(size_t) part] = false;
        mute[(size_t) part] = false;
        partMeters[(size_t) part] = 0.0f;
        soundNames.add ("Init");
    }

    refreshPresetList();
    loadUIScaleFromPreferences();
    presetManager.loadStartupPreset (parameters, "Vorizivod_Ira");

    takeSoundNamesFromState();
}

TessaronAudioProcessor::~TessaronAudioProcessor()
{
    if (preferences != nullptr)
        preferences->saveIfNeeded(); // under the file's own lock
}

//==============================================================================
void TessaronAudioProcessor::createParameters()
{
    for (int part = 0; part < numParts; ++part)
    {
        const auto prefix = getPartDisplayName (part) + " ";
        auto& pointers = partParameters[(size_t) part];

        for (const auto& row : partParameterRows)
        {
            const auto& baseID = parameterIDs.*(row.id);
            const auto id = getPartParameterID (baseID, part);

            parameters.createAndAddParameter (makeParameter (id, prefix + row.name, row.label, ranges.*(row.range), row.defaultValue, row.toText));
            pointers.values[(size_t) row.slot] = parameters.getRawParameterValue (id);

            if (row.randomiserList == RandomiserList::ownPart)
                randomiser.addParameter (id, part);
            else if (row.randomiserList == RandomiserList::triggerProbabilities)
                randomiser.addParameter (id, triggerProbabilityList);

            if (row.companionSlot >= 0)
                addRandomRangeParameter (baseID, prefix + row.name + " Probability", part, pointers.values[(size_t) row.companionSlot]);
        }
    }

    parameters.createAndAddParameter (makeParameter (parameterIDs.outputAmplitude, "Output Amplitude", "dB", ranges.levelRange, 0.0f, decibelsValueToText));
    outputAmplitude = parameters.getRawParameterValue (parameterIDs.outputAmplitude);
}

void TessaronAudioProcessor::addRandomRangeParameter (const juce::String& baseID,
                                                      const juce::String& displayName,
                                                      int partIndex,
                                                      std::atomic<float>*& slot)
{
    const auto id = getPartParameterID (baseID + "_Prob", partIndex);
    parameters.createAndAddParameter (makeParameter (id, displayName, {}, ranges.randomRangeRange, 0.0f, nullptr));
    slot = parameters.getRawParameterValue (id);
}

//==============================================================================
const juce::String TessaronAudioProcessor::getName() const { return "Tessaron"; }

void TessaronAudioProcessor::releaseResources() {}

bool TessaronAudioProcessor::canAddBus (bool isInput) const
{
    return ! isInput && getBusCount (false) < numOutputBuses;
}

bool TessaronAudioProcessor::canRemoveBus (bool isInput) const
{
    return ! isInput && getBusCount (false) > 1;
}

double TessaronAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool TessaronAudioProcessor::acceptsMidi() const { return true; }
bool TessaronAudioProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* TessaronAudioProcessor::createEditor()
{
    return editorFactory != nullptr ? editorFactory (*this) : nullptr;
}

bool TessaronAudioProcessor::hasEditor() const { return true; }

int TessaronAudioProcessor::getNumPrograms() { return 1; }
int TessaronAudioProcessor::getCurrentProgram() { return 0; }
void TessaronAudioProcessor::setCurrentProgram (int) {}
const juce::String TessaronAudioProcessor::getProgramName (int) { return {}; }
void TessaronAudioProcessor::changeProgramName (int, const juce::String&) {}

bool TessaronAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    if (! layout.inputBuses.isEmpty() || layout.outputBuses.size() > numOutputBuses)
        return false;

    for (const auto& bus : layout.outputBuses)
        if (bus != juce::AudioChannelSet::stereo())
            return false;

    return true;
}
