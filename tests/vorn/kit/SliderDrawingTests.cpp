#include "tests/ThemeColours.h"
#include "tests/vorn/kit/LookTestSupport.h"
#include "vorn/kit/ZKBipolarLook.h"

#include <cmath>

using looktest::pixelIs;

namespace
{
const juce::Colour knobFill { 0xffff0000 };
const juce::Colour knobBackInner { 0xff1d1d1d };
const juce::Colour knobFrontCentre { 0xff333333 };

// A knob as the editor makes them: rotary, dragged vertically, no text box.
struct Knob
{
    Knob (juce::LookAndFeel& look, int width, int height, double value, double minimum = 0.0)
    {
        slider.setLookAndFeel (&look);
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setRange (minimum, 1.0);
        slider.setValue (value, juce::dontSendNotification);
        slider.setColour (juce::Slider::rotarySliderFillColourId, knobFill);
        slider.setBounds (0, 0, width, height);
    }

    ~Knob() { slider.setLookAndFeel (nullptr); }

    juce::Slider slider;
};

// A random-range slider: horizontal bar from -1 to 1, no text box.
struct RangeBar
{
    RangeBar (juce::LookAndFeel& look, double value)
    {
        slider.setLookAndFeel (&look);
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setRange (-1.0, 1.0);
        slider.setValue (value, juce::dontSendNotification);
        slider.setColour (juce::Slider::thumbColourId, thumb);
        slider.setColour (juce::Slider::trackColourId, juce::Colour (0xff8090a0));
        slider.setColour (juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
        slider.setBounds (0, 0, 64, 12);
    }

    ~RangeBar() { slider.setLookAndFeel (nullptr); }

    static inline const juce::Colour thumb { 0xff40c040 };
    juce::Slider slider;
};

// A point at the given distance from the knob's centre, at a knob angle
// (radians, clockwise from straight up).
juce::Point<int> onKnob (juce::Point<float> centre, float distance, float angle)
{
    return { (int) std::floor (centre.x + distance * std::sin (angle)),
             (int) std::floor (centre.y - distance * std::cos (angle)) };
}

juce::Colour over (juce::Colour top, juce::Colour bottom)
{
    return bottom.overlaidWith (top);
}

class SliderDrawing : public ::testing::Test
{
protected:
    float uiScale = 1.0f;
    vorn::ZKLook look { &uiScale };
    vorn::ZKBipolarLook bipolarLook { &uiScale };
};
} // namespace

// The knob's square has the radius min(width / 2, height / 2) - 2 in whole
// pixels and sits in the middle of the slider.
TEST_F (SliderDrawing, KnobSquareFollowsTheIntegerHalfSizes)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> painted;
    };

    for (const auto& c : { Case { 40, 40, { 2, 2, 36, 36 } },
                           Case { 41, 40, { 2, 2, 37, 36 } },
                           Case { 40, 60, { 2, 12, 36, 36 } },
                           Case { 100, 100, { 2, 2, 96, 96 } } })
    {
        Knob knob (look, c.width, c.height, 0.3);
        const auto image = looktest::snapshot (knob.slider, "knob_" + juce::String (c.width) + "x" + juce::String (c.height));
        EXPECT_EQ (looktest::paintedBounds (image), c.painted) << c.width << " x " << c.height;
    }
}

// The arc is a band between the two images: it runs from the start of the
// rotary range to the value, in the fill colour at alpha 0.8 (0.4 when the
// knob is disabled), whatever alpha the fill colour has.
TEST_F (SliderDrawing, KnobArcRunsFromTheStartToTheValue)
{
    const auto start = 1.2f * juce::MathConstants<float>::pi;
    const auto end = 2.8f * juce::MathConstants<float>::pi;
    const auto band = 0.8f * 48.0f; // inside the arc's ellipse (0.9 r), outside the front image (0.75 r)

    struct Case
    {
        double value;
        bool enabled;
        float arcAngle; // an angle inside the arc, if there is one
        float bareAngle; // an angle the arc does not reach
    };

    for (const auto& c : { Case { 0.0, true, -1.0f, start + 0.2f },
                           Case { 0.5, true, start + 0.2f, end - 0.2f },
                           Case { 1.0, true, end - 0.2f, juce::MathConstants<float>::pi },
                           Case { 1.0, false, juce::MathConstants<float>::twoPi, juce::MathConstants<float>::pi } })
    {
        Knob knob (look, 100, 100, c.value);
        knob.slider.setColour (juce::Slider::rotarySliderFillColourId, knobFill.withAlpha (0.3f));
        knob.slider.setEnabled (c.enabled);
        const auto image = looktest::snapshot (knob.slider, "knob_arc_" + juce::String (c.value) + (c.enabled ? "" : "_disabled"));
        const juce::Point<float> centre (50.0f, 50.0f);
        const auto arcAlpha = c.enabled ? 0.8f : 0.4f;

        if (c.arcAngle >= 0.0f)
        {
            const auto p = onKnob (centre, band, c.arcAngle);
            EXPECT_TRUE (pixelIs (image, p.x, p.y, over (knobFill.withAlpha (arcAlpha), knobBackInner))) << "value " << c.value;
        }

        const auto q = onKnob (centre, band, c.bareAngle);
        EXPECT_TRUE (pixelIs (image, q.x, q.y, knobBackInner)) << "value " << c.value;
    }
}

// The pointer reaches from 0.2 r to 0.45 r at the value's angle, in the fill
// colour at alpha 1 (0.5 when disabled).
TEST_F (SliderDrawing, KnobPointerShowsTheValue)
{
    const auto pi = juce::MathConstants<float>::pi;
    const juce::Point<float> centre (50.0f, 50.0f);

    struct Case
    {
        double value;
        bool enabled;
        float angle;
    };

    for (const auto& c : { Case { 0.5, true, 2.0f * pi }, Case { 0.0, true, 1.2f * pi }, Case { 1.0, true, 2.8f * pi }, Case { 0.5, false, 2.0f * pi } })
    {
        Knob knob (look, 100, 100, c.value);
        knob.slider.setEnabled (c.enabled);
        const auto image = looktest::snapshot (knob.slider);
        const auto pointerColour = over (knobFill.withAlpha (c.enabled ? 1.0f : 0.5f), knobFrontCentre);

        const auto onPointer = onKnob (centre, 0.32f * 48.0f, c.angle);
        EXPECT_TRUE (pixelIs (image, onPointer.x, onPointer.y, pointerColour, 8)) << "value " << c.value;

        const auto beside = onKnob (centre, 0.32f * 48.0f, c.angle + pi);
        EXPECT_TRUE (pixelIs (image, beside.x, beside.y, knobFrontCentre)) << "value " << c.value;
    }
}

// A bipolar knob's arc reaches from the top of the knob to the value.
TEST_F (SliderDrawing, BipolarKnobArcGrowsFromTheTop)
{
    const auto pi = juce::MathConstants<float>::pi;
    const auto arc = over (knobFill.withAlpha (0.8f), knobBackInner);
    const juce::Point<float> centre (50.0f, 50.0f);
    const auto band = 0.8f * 48.0f;
    const auto left = 1.7f * pi;
    const auto right = 0.3f * pi;

    struct Case
    {
        double value;
        juce::Colour atLeft, atRight;
    };

    for (const auto& c : { Case { 0.0, knobBackInner, knobBackInner }, Case { -1.0, arc, knobBackInner }, Case { 1.0, knobBackInner, arc }, Case { -0.5, arc, knobBackInner } })
    {
        Knob knob (bipolarLook, 100, 100, c.value, -1.0);
        const auto image = looktest::snapshot (knob.slider, "bipolar_knob_" + juce::String (c.value));
        const auto l = onKnob (centre, band, left);
        const auto r = onKnob (centre, band, right);
        EXPECT_TRUE (pixelIs (image, l.x, l.y, c.atLeft)) << "value " << c.value;
        EXPECT_TRUE (pixelIs (image, r.x, r.y, c.atRight)) << "value " << c.value;
    }
}

// The range bar: a dark track with a centre line, a bar from the middle to the
// value inset by 2 pixels, a faint gloss and a 2-pixel frame; no thumb.
TEST_F (SliderDrawing, RangeBarGrowsFromTheMiddle)
{
    RangeBar probe (bipolarLook, 0.0);
    const auto indent = bipolarLook.getSliderThumbRadius (probe.slider);
    const auto x = indent;
    const auto width = 64 - 2 * indent;
    const auto half = width / 2;
    const auto row = 6; // the middle row of the 12-pixel bar
    const auto gloss = juce::Colours::white.withAlpha (0.1f * ((float) row + 0.5f) / 12.0f);
    const auto track = over (gloss, probe.slider.findColour (juce::Slider::trackColourId).withBrightness (0.1f));
    const auto bar = over (gloss, RangeBar::thumb);

    struct Case
    {
        double value;
        int leftEdge, rightEdge; // the bar's first and last pixel, or -1 for no bar
    };

    for (const auto& c : { Case { 0.0, -1, -1 }, Case { -1.0, x + 2, x + half - 3 }, Case { 1.0, x + half + 2, x + width - 3 }, Case { 0.5, x + half + 2, x + half + half / 2 - 3 } })
    {
        RangeBar rangeBar (bipolarLook, c.value);
        const auto image = looktest::snapshot (rangeBar.slider, "range_bar_" + juce::String (c.value));
        const auto centreLine = x + (width - 2) / 2;

        EXPECT_TRUE (pixelIs (image, centreLine, row, bar)) << "value " << c.value;
        EXPECT_TRUE (pixelIs (image, x, row, theme::frame)) << "value " << c.value;
        EXPECT_TRUE (pixelIs (image, x + width - 1, row, theme::frame)) << "value " << c.value;
        EXPECT_TRUE (pixelIs (image, centreLine, 0, theme::frame)) << "value " << c.value;

        for (int px = x + 2; px < x + width - 2; ++px)
        {
            if (px == centreLine || px == centreLine + 1)
                continue;

            const auto onBar = c.leftEdge >= 0 && px >= c.leftEdge && px <= c.rightEdge;
            EXPECT_TRUE (pixelIs (image, px, row, onBar ? bar : track)) << "value " << c.value;
        }
    }
}
