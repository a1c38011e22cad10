#pragma once

#include "vorn/kit/ZKLook.h"

namespace vorn
{
// The main look for values centred on zero: knobs whose arc grows from the top,
// and horizontal random-range sliders drawn as a bar growing from the middle.
class ZKBipolarLook : public ZKLook
{
public:
    explicit ZKBipolarLook (const float* uiScale);

    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // The angle of the top of a knob, where the arc starts.
    float centreAngle = juce::MathConstants<float>::twoPi;
};
} // namespace vorn
