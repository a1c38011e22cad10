#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vorn
{
// Owns the attachments that bind knobs, sliders and switches to their
// parameters, and stamps each control with its parameter identifier. It must
// be destroyed before the controls it attached and before the parameter state.
// Message thread only.
class ParameterAttachments
{
public:
    explicit ParameterAttachments (juce::AudioProcessorValueTreeState* state);
    ~ParameterAttachments();

    void attachButton (juce::Button& button, const juce::String& parameterID);
    void attachSlider (juce::Slider& slider, const juce::String& parameterID);

private:
    bool hasParameter (const juce::String& parameterID) const;

    juce::AudioProcessorValueTreeState* state;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;
};
} // namespace vorn
