/*
 * Text button that starts with empty text and hands mouse presses straight to the text button.
 */
#include "vorn/VornButton.h"

namespace vorn
{
VornButton::VornButton() : juce::TextButton (juce::String()) {}

VornButton::~VornButton() = default;

void VornButton::mouseDown (const juce::MouseEvent& event) { juce::TextButton::mouseDown (event); }
} // namespace vorn
