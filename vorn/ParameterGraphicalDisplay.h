#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace vorn
{
// A small round badge that shows one of its images according to the value of
// the parameter it listens to.
class ParameterGraphicalDisplay : public juce::Component,
                                  public juce::AudioProcessorValueTreeState::Listener
{
public:
    ParameterGraphicalDisplay();
    ~ParameterGraphicalDisplay() override;

    void paint (juce::Graphics& g) override;

    // Builds the images in the given colour and shows the one for the value.
    virtual void updateDisplay (float value, juce::Colour colour) = 0;

    // Any thread, the audio thread included: only stores the image index.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void addDrawable (std::unique_ptr<juce::Drawable> drawable);

protected:
    juce::OwnedArray<juce::Drawable> drawables;
    std::atomic<int> currentIndex { 0 };
};
} // namespace vorn
