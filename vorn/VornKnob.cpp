/*
 * Rotary slider that caches its drawing as an image and hands mouse presses to the slider.
 */
#include "vorn/VornKnob.h"

namespace vorn
{
VornKnob::VornKnob() { setBufferedToImage (true); }

VornKnob::~VornKnob() = default;

void VornKnob::mouseDown (const juce::MouseEvent& event) { juce::Slider::mouseDown (event); }
} // namespace vorn
