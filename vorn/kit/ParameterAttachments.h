#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vorn
{
// Owns the attachments that bind knobs, sliders and switches to their
// parameters, and stamps each control with its parameter identifier. It must
// be destroyed before the controls it attached and before the parameter state.
// A drag that is still running when it goes (the window closes under the
// user's hand) has its change gesture ended, so that the host sees the end
// of every gesture it saw begin. Message thread only.
class ParameterAttachments
{
public:
    explicit ParameterAttachments (juce::AudioProcessorValueTreeState* state);
    ~ParameterAttachments();

    void attachButton (juce::Button& button, const juce::String& parameterID);
    void attachSlider (juce::Slider& slider, const juce::String& parameterID);

private:
    // Follows one attached slider's drags and ends the change gesture of one
    // that its attachment leaves open. The framework's attachment begins a
    // gesture when a drag starts and ends it when the drag ends, but a
    // slider destroyed or detached mid-drag never tells it the end.
    class OpenDragGuard : private juce::Slider::Listener
    {
    public:
        OpenDragGuard (juce::Slider& slider, juce::RangedAudioParameter& parameter);
        ~OpenDragGuard() override;

    private:
        void sliderValueChanged (juce::Slider*) override {}
        void sliderDragStarted (juce::Slider*) override { dragIsOpen = true; }
        void sliderDragEnded (juce::Slider*) override { dragIsOpen = false; }

        juce::Slider& slider;
        juce::RangedAudioParameter& parameter;
        bool dragIsOpen = false;
    };

    bool hasParameter (const juce::String& parameterID) const;

    juce::AudioProcessorValueTreeState* state;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;
    juce::OwnedArray<OpenDragGuard> dragGuards;
};
} // namespace vorn
