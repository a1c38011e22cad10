#pragma once

#include "vorn/core/ControlEdits.h"
#include "vorn/kit/ButtonAttachment.h"
#include "vorn/kit/SliderAttachment.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vorn
{
// Owns the attachments that bind knobs, sliders and switches to their
// parameters, and stamps each control with its parameter identifier. Every
// write that the controls make is told to the given ControlEdits (when there
// is one), as the user's. It must be destroyed before the controls it
// attached and before the parameter state. Message thread only.
class ParameterAttachments
{
public:
    explicit ParameterAttachments (juce::AudioProcessorValueTreeState* state, ControlEdits* edits = nullptr);
    ~ParameterAttachments();

    void attachButton (juce::Button& button, const juce::String& parameterID);
    void attachSlider (juce::Slider& slider, const juce::String& parameterID);

private:
    bool hasParameter (const juce::String& parameterID) const;

    juce::AudioProcessorValueTreeState* state;
    ControlEdits* const edits;
    juce::OwnedArray<SliderAttachment> sliderAttachments;
    juce::OwnedArray<ButtonAttachment> buttonAttachments;
};
} // namespace vorn
