#pragma once

#include "vorn/MIDITarget.h"

namespace vorn
{
// An on/off text button that takes part in MIDI learn.
class VornButton : public juce::TextButton,
                   public MIDITarget
{
public:
    VornButton();
    ~VornButton() override;

    void mouseDown (const juce::MouseEvent& event) override;
};
} // namespace vorn
