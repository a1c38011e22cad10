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
// knows it for the user's; a value that the slider only shows (its
// parameter's, set from outside) is never written back. A drag still running
// when the attachment goes (the window closes under the user's hand) has its
// gesture ended, so that the host sees the end of every gesture it saw
// begin. Message thread.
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
    // The slider's value when it last took its parameter's.
    double valueShown = 0.0;
    bool dragIsOpen = false;
};
} // namespace vorn
