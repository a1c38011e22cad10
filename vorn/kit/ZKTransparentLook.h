#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorn
{
// For controls whose parent paints them: draws no button background or text,
// no linear-slider track and no rotary slider.
class ZKTransparentLook : public juce::LookAndFeel_V2
{
public:
    ZKTransparentLook() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override {}
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
    void drawLinearSliderBackground (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider::SliderStyle, juce::Slider&) override
    {
    }
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override {}
};
} // namespace vorn
