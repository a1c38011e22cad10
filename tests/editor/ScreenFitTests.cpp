// Whether the editor's window, with the host's frame around it, fits the
// work area of its screen, and the largest UI scale at which it does.

#include "editor/ScreenFit.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using Size = juce::Point<int>;
using Area = juce::Rectangle<int>;

const Size unscaled { 860, 630 };

TEST (ScreenFit, EditorSizeIsCutToWholePixelsInSinglePrecision)
{
    const std::pair<float, Size> cases[] = {
        { 1.0f, { 860, 630 } },
        { 1.1f, { 946, 693 } },
        { 1.2f, { 1032, 756 } },
        { 1.75f, { 1505, 1102 } },
        { 2.0f, { 1720, 1260 } },
    };

    for (const auto& [scale, size] : cases)
        EXPECT_EQ (ScreenFit::editorSizeAt (scale, unscaled), size) << scale;
}

TEST (ScreenFit, WindowFitsWhenNeitherWiderNorTallerThanTheWorkArea)
{
    const struct
    {
        Size window;
        Area workArea;
        bool fits;
    } cases[] = {
        { { 1505, 1142 }, { 0, 0, 1920, 1080 }, false },
        { { 1290, 1080 }, { 0, 0, 1920, 1080 }, true },
        { { 1290, 1081 }, { 0, 0, 1920, 1080 }, false },
        { { 1921, 900 }, { 0, 0, 1920, 1080 }, false },
        // Where the work area lies on the desktop does not matter: a second
        // screen, or a panel along the top.
        { { 1920, 1040 }, { 1920, 40, 1920, 1040 }, true },
        { { 1920, 1041 }, { 1920, 40, 1920, 1040 }, false },
        { { 860, 630 }, {}, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ScreenFit::fits (c.window, c.workArea), c.fits) << c.window.toString() << " in " << c.workArea.toString();
}

TEST (ScreenFit, LargestFittingScaleKeepsAFittingScaleAndOtherwiseTakesTheLargestWholePercentThatFits)
{
    const struct
    {
        const char* name;
        float scale;
        Size frame;
        Area workArea;
        float expected;
    } cases[] = {
        { "fits as it is", 1.5f, { 0, 40 }, { 0, 0, 1920, 1080 }, 1.5f },
        { "fits exactly", 1.1f, {}, { 0, 0, 946, 693 }, 1.1f },
        { "a window manager's frame alone", 1.1f, { 4, 4 }, { 0, 0, 946, 693 }, 1.09f },
        // Ardour's toolbar adds 40 px: 1039 + 40 fits 1080, 1045 + 40 not.
        { "a host's toolbar", 1.75f, { 0, 40 }, { 0, 0, 1920, 1080 }, 1.65f },
        { "the height is all that counts without the toolbar", 1.75f, {}, { 0, 0, 1920, 1080 }, 1.71f },
        { "the width is what does not fit", 2.0f, {}, { 0, 0, 1000, 2000 }, 1.16f },
        { "nothing fits", 1.5f, { 0, 40 }, { 0, 0, 800, 600 }, 1.0f },
        { "the smallest scale is kept even when it does not fit", 1.0f, {}, { 0, 0, 800, 600 }, 1.0f },
        { "no screen at all", 2.0f, {}, {}, 1.0f },
        { "no number", std::numeric_limits<float>::quiet_NaN(), {}, { 0, 0, 1920, 1080 }, 1.0f },
        { "below the smallest", 0.5f, {}, { 0, 0, 1920, 1080 }, 1.0f },
    };

    for (const auto& c : cases)
    {
        const auto scale = ScreenFit::largestFittingScale (c.scale, 1.0f, unscaled, c.frame, c.workArea);
        EXPECT_EQ (scale, c.expected) << c.name;

        // The scale found is the largest that fits: a hundredth more does
        // not, unless it is the scale asked for.
        if (scale > 1.0f && scale < c.scale)
        {
            EXPECT_TRUE (ScreenFit::fits (ScreenFit::editorSizeAt (scale, unscaled) + c.frame, c.workArea)) << c.name;
            EXPECT_FALSE (ScreenFit::fits (ScreenFit::editorSizeAt (scale + 0.01f, unscaled) + c.frame, c.workArea)) << c.name;
        }
    }
}
} // namespace
