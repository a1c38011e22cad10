/*
 * Draws controls centred on zero. A knob's arc joins its value to centreAngle, the top, on
 * whichever side the value lies. A horizontal slider fills a bar from its middle towards its
 * value, over a dark track with a centre mark, a gloss and a frame.
 */
#include "vorn/kit/ZKBipolarLook.h"

#include "vorn/kit/Palette.h"

namespace vorn
{
namespace
{
    // The value's place along the slider's range, from 0 to 1 with the slider's skew applied; 0.5
    // is the centre.
    float valueProportion (juce::Slider& slider)
    {
        return (float) slider.valueToProportionOfLength (slider.getValue());
    }

    // The bar from the middle of the slider to its value: leftwards below the
    // centre, rightwards above it.
    juce::Rectangle<int> valueBar (int x, int y, int width, int height, float proportion)
    {
        const auto half = width / 2;

        if (proportion < 0.5f)
        {
            // Width 100, proportion 0.2: half is 50 and length (int)(50 × 0.6) = 30, so the bar
            // runs from x + 20 to x + 50.
            const auto length = (int) ((float) half * (1.0f - 2.0f * proportion));
            return { x + half - length, y, length, height };
        }

        // Proportion 0.5 gives length 0, an empty bar; 1.0 gives the whole right half.
        const auto length = (int) ((float) half * (2.0f * proportion - 1.0f));
        return { x + half, y, length, height };
    }
} // namespace

ZKBipolarLook::ZKBipolarLook (const float* scale) : ZKLook (scale)
{
    centreAngle = juce::MathConstants<float>::twoPi;
}

void ZKBipolarLook::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float, float, float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style != juce::Slider::LinearHorizontal)
        return;

    const juce::Rectangle<int> area (x, y, width, height);
    const auto thumbColour = slider.findColour (juce::Slider::thumbColourId);

    g.setColour (slider.findColour (juce::Slider::trackColourId).withBrightness (0.1f));
    g.fillRect (area);

    g.setColour (thumbColour);
    // A 2-pixel centre mark, inset 2 pixels from top and bottom.
    g.fillRect (x + (width - 2) / 2, y + 2, 2, height - 4);

    // The value bar uses the thumb colour, inset 2 pixels so it stays inside the frame.
    g.fillRect (valueBar (x, y, width, height, valueProportion (slider)).reduced (2));

    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.0f), 0.0f, (float) y, juce::Colours::white.withAlpha (0.1f), 0.0f, (float) (y + height), false));
    g.fillRect (area);

    g.setColour (palette::frame);
    g.drawRect (area, 2);
}

void ZKBipolarLook::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float proportion, float startAngle, float endAngle, juce::Slider& slider)
{
    const auto valueAngle = startAngle + proportion * (endAngle - startAngle);
    // The side comes from the slider's value proportion. Left of centre the arc runs from the
    // value to the top, otherwise from the top to the value, so the arc always joins the value and
    // the top.
    const auto leftOfCentre = valueProportion (slider) < 0.5f;
    drawKnob (g, slider, knobGeometry (x, y, width, height), leftOfCentre ? valueAngle : centreAngle, leftOfCentre ? centreAngle : valueAngle, valueAngle);
}
} // namespace vorn
