#pragma once

#include "vorn/kit/VornButton.h"
#include "vorn/kit/VornKnob.h"

#include <memory>

namespace vorn
{
// A knob (vertical drag, range 0 to 1 in steps of 0.001 until attached, no
// text box, transparent background) whose value arc and pointer are drawn in
// fillColour.
std::unique_ptr<VornKnob> createKnob (juce::Colour fillColour);

// An on/off switch on the dark button face whose text shows textOnColour
// while on.
std::unique_ptr<VornButton> createButton (const juce::String& text, juce::Colour textOnColour);
} // namespace vorn
