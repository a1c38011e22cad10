#pragma once

#include "vorn/core/ControlEdits.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// Writes random values into the stored parameters of a part, on request from
// the editor. Lists 0..11 hold the randomisable sound parameters of each part,
// list 12 the twelve trigger probabilities.
class PartRandomiser
{
public:
    explicit PartRandomiser (juce::AudioProcessorValueTreeState& state);

    void addParameter (const juce::String& parameterID, int listIndex);

    // Moves each parameter of the list a random part of the way, at most the
    // given fraction, towards a randomly chosen end of its range. Each write
    // is told to the given edits, as the user's.
    void randomisePart (int listIndex, float amount, vorn::ControlEdits* edits = nullptr);

    // Gives each parameter of the list a uniformly random normalised value.
    void randomisePartFully (int listIndex, vorn::ControlEdits* edits = nullptr);

    static constexpr int numLists = 13;

    juce::AudioProcessorValueTreeState* parameters;
    std::array<juce::StringArray, numLists> lists;
    juce::Random random;
    bool hostIsAbletonLive;

private:
    void setNormalisedWithGesture (juce::RangedAudioParameter& parameter, float normalisedValue, vorn::ControlEdits* edits);
};
