#pragma once

#include "vorn/kit/MIDITarget.h"

namespace vorn
{
// An on/off text button that takes part in MIDI learn: a mapping press (Alt,
// or Ctrl with the right button) opens the mapping menu and never presses the
// button.
class VornButton : public juce::TextButton,
                   public MIDITarget
{
public:
    VornButton();
    ~VornButton() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
};
} // namespace vorn
