#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// The instrument's vocabulary: twelve parts of 38 parameters each (one per
// pitch class), then the global Output_Amplitude.

constexpr int numParts = 12;
constexpr int numParametersPerPart = 38;

// The part key used inside identifiers: "C", "C_Sharp", ... "B"; "C" for any
// index outside 0..11.
juce::String getPartName (int partIndex);

// The part name shown to people: "C", "C#", ... "B".
juce::String getPartDisplayName (int partIndex);

// Part key, "_", base identifier: getPartParameterID ("Cutoff", 11) is "B_Cutoff".
juce::String getPartParameterID (const juce::String& baseID, int partIndex);

// The identifier of a parameter's random-range companion: the identifier
// followed by "_Prob".
juce::String getRandomRangeID (const juce::String& parameterID);

// The 25 base identifiers, in a fixed order that code may rely on.
struct ParameterIDs
{
    ParameterIDs();
    ParameterIDs (const ParameterIDs&);
    ~ParameterIDs();

    juce::String carrierFreq, modulatorFreq, fmDepth, oscillatorFeedback,
        ampEnvAttack, ampEnvRelease, ampEnvAttackCurve, ampEnvReleaseCurve,
        cutoff, resonance, filterMode, filterModDepth,
        pitchEnvRelease, pitchEnvReleaseCurve, pitchEnvLoop, pitchEnvDepth,
        triggerProbability, level, velocityTracking, pan, solo, mute,
        velocityRandomAmount, drive, outputAmplitude;
};

// The 15 value ranges of the parameters.
struct ParameterRanges
{
    ParameterRanges();

    juce::NormalisableRange<float> frequencyRange, depthPercentRange, percentRange,
        attackTimeRange, releaseTimeRange, curveRange, cutoffFrequencyRange,
        resonancePercentRange, filterModeRange, pitchReleaseRange, randomRangeRange,
        levelRange, bipolarRange, switchRange, driveRange;
};

// Slots of PartParameterPointers. The audio thread reads a part's live values
// in this order, which differs from the host's order.
namespace PartSlot
{
enum Index
{
    carrierFreq,
    carrierFreqProb,
    modulatorFreq,
    modulatorFreqProb,
    fmDepth,
    fmDepthProb,
    oscillatorFeedback,
    oscillatorFeedbackProb,
    cutoff,
    cutoffProb,
    resonance,
    resonanceProb,
    filterMode,
    filterModDepth,
    filterModDepthProb,
    ampEnvAttack,
    ampEnvAttackProb,
    ampEnvRelease,
    ampEnvReleaseProb,
    ampEnvAttackCurve,
    ampEnvAttackCurveProb,
    ampEnvReleaseCurve,
    ampEnvReleaseCurveProb,
    pitchEnvRelease,
    pitchEnvReleaseProb,
    pitchEnvReleaseCurve,
    pitchEnvReleaseCurveProb,
    pitchEnvLoop,
    pitchEnvDepth,
    pitchEnvDepthProb,
    level,
    pan,
    triggerProbability,
    velocityTracking,
    solo,
    mute,
    velocityRandomAmount,
    drive,
    count
};
}

static_assert (PartSlot::count == numParametersPerPart);

// Per part, pointers to the live values of its 38 parameters, in real units.
struct PartParameterPointers
{
    std::array<std::atomic<float>*, numParametersPerPart> values {};

    float get (PartSlot::Index slot) const noexcept { return values[(size_t) slot]->load (std::memory_order_relaxed); }
};

// Value-to-text functions of the parameters that have one.
juce::String decibelsValueToText (float value);
juce::String hertzValueToText (float value);
juce::String millisecondsValueToText (float value);
juce::String percentValueToText (float value);
juce::String filterModeValueToText (float value);
