/*
 * Routes the knob's mouse events. A press that takeMappingPress claims keeps the drag, release and
 * double click that follow away from the slider while isInMappingPress reports it, so the knob
 * neither turns nor resets then.
 */
#include "vorn/kit/VornKnob.h"

namespace vorn
{
VornKnob::VornKnob() { setBufferedToImage (true); }

VornKnob::~VornKnob() = default;

void VornKnob::mouseDown (const juce::MouseEvent& event)
{
    if (! takeMappingPress (event))
        juce::Slider::mouseDown (event);
}

void VornKnob::mouseDrag (const juce::MouseEvent& event)
{
    if (! isInMappingPress())
        juce::Slider::mouseDrag (event);
}

void VornKnob::mouseUp (const juce::MouseEvent& event)
{
    if (! isInMappingPress())
        juce::Slider::mouseUp (event);
}

void VornKnob::mouseDoubleClick (const juce::MouseEvent& event)
{
    // Without this check, a double click during a mapping press would return the knob to its
    // double-click value.
    if (! isInMappingPress())
        juce::Slider::mouseDoubleClick (event);
}
} // namespace vorn
