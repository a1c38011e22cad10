#pragma once

#include "vorn/MIDITarget.h"

namespace vorn
{
// A rotary knob that takes part in MIDI learn.
class VornKnob : public juce::Slider,
                 public MIDITarget
{
public:
    VornKnob();
    ~VornKnob() override;

    void mouseDown (const juce::MouseEvent& event) override;
};
} // namespace vorn
