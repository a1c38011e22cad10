#pragma once

#include "vorn/kit/MIDITarget.h"

namespace vorn
{
// A rotary knob that takes part in MIDI learn: a mapping press (Alt, or Ctrl
// with the right button) opens the mapping menu and never turns the knob. It
// repaints from a cached image until it changes.
class VornKnob : public juce::Slider,
                 public MIDITarget
{
public:
    VornKnob();
    ~VornKnob() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
};
} // namespace vorn
