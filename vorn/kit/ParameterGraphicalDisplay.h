#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace vorn
{
// A small round badge that shows one of its images according to the value of
// the parameter it listens to. The owner registers it as listener of one
// parameter after building it and removes it before destroying it.
//
// parameterChanged comes on whatever thread sets the parameter, the audio
// thread included (mapped MIDI controllers), so it only stores the index and
// raises a flag, both atomics: no allocation, no lock, no repaint there. A
// timer on the message thread sees the flag and repaints.
class ParameterGraphicalDisplay : public juce::Component,
                                  public juce::AudioProcessorValueTreeState::Listener,
                                  private juce::Timer
{
public:
    ParameterGraphicalDisplay();
    ~ParameterGraphicalDisplay() override;

    // Two discs, the image at the current index (none for an index outside
    // the images) and a gloss.
    void paint (juce::Graphics& g) override;

    // Builds the images in the given colour and shows the one for the value.
    virtual void updateDisplay (float value, juce::Colour colour) = 0;

    // Any thread, the audio thread included: stores the image index.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void addDrawable (std::unique_ptr<juce::Drawable> drawable);

    int getCurrentIndex() const noexcept { return currentIndex.load (std::memory_order_relaxed); }

protected:
    juce::OwnedArray<juce::Drawable> drawables;
    std::atomic<int> currentIndex { 0 };

private:
    void timerCallback() override;

    std::atomic<bool> repaintPending { false };

    static constexpr int repaintCheckIntervalMs = 40;
};
} // namespace vorn
