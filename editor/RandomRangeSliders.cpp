/*
 * Builds the random-range sliders of one section: the constructor makes each one as a knob in the
 * section's control colour, and setStyle later turns every one into a horizontal slider drawn by
 * the given look.
 */
#include "editor/RandomRangeSliders.h"

#include "vorn/kit/ParameterControlFactories.h"

void styleRandomRangeSlider (vorn::VornKnob* slider, const juce::Colour& colour, juce::LookAndFeel* look)
{
    slider->setSliderStyle (juce::Slider::LinearHorizontal);
    slider->setLookAndFeel (look);
    slider->setColour (juce::Slider::thumbColourId, colour);
}

template <size_t numSliders>
RandomRangeSliders<numSliders>::RandomRangeSliders (const juce::Colour& partColour, const juce::Colour& accent)
    : accentColour (accent),
      controlColour (SoundPanelStyle::getControlColour (partColour, accent))
{
    for (auto& slider : sliders)
        slider = vorn::createKnob (controlColour);
}

template <size_t numSliders>
void RandomRangeSliders<numSliders>::setStyle (juce::LookAndFeel* look)
{
    for (auto& slider : sliders)
        styleRandomRangeSlider (slider.get(), controlColour, look);
}

// Only sizes 3 and 4 are defined here, so a section with another count of sliders would not link.
template struct RandomRangeSliders<3>;
template struct RandomRangeSliders<4>;
