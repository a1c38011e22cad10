#include "vorn/kit/VornButton.h"

namespace vorn
{
VornButton::VornButton() : juce::TextButton (juce::String()) {}

VornButton::~VornButton() = default;

void VornButton::mouseDown (const juce::MouseEvent& event)
{
    if (! takeMappingPress (event))
        juce::TextButton::mouseDown (event);
}

// A drag would show the button as held down, and a release would then click
// it.
void VornButton::mouseDrag (const juce::MouseEvent& event)
{
    if (! isInMappingPress())
        juce::TextButton::mouseDrag (event);
}

void VornButton::mouseUp (const juce::MouseEvent& event)
{
    if (isInMappingPress())
        setState (isMouseOver() ? buttonOver : buttonNormal);
    else
        juce::TextButton::mouseUp (event);
}
} // namespace vorn
