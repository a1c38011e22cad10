#pragma once

#include "vorn/core/ControlEdits.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vorn
{
// Binds a slider to a parameter as the framework's slider attachment does:
// the slider takes the parameter's range, default and texts and follows its
// value, and a drag on it is one change gesture of the parameter. Each write
// it makes (the gesture's begin and end, and every value) is told to the
// given ControlEdits while it is made, so that the owner of the parameters
// knows it for the user's. Message thread.
class SliderAttachment : private juce::Slider::Listener
{
public:
    SliderAttachment (juce::RangedAudioParameter& parameter, juce::Slider& slider, ControlEdits* edits);
    ~SliderAttachment() override;

    SliderAttachment (const SliderAttachment&) = delete;
    SliderAttachment& operator= (const SliderAttachment&) = delete;

private:
    void showValue (float newValue);
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    juce::Slider& slider;
    const juce::RangedAudioParameter& parameter;
    ControlEdits* const edits;
    juce::ParameterAttachment attachment;
    bool showingValue = false;
};
} // namespace vorn
