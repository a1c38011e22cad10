/*
 * Sizes the editor at a scale, tests a size against a work area, and searches whole percentages
 * downwards for the largest scale at which the editor plus the host's fixed frame fits.
 */
#include "editor/ScreenFit.h"

#include <cmath>

namespace ScreenFit
{
juce::Point<int> editorSizeAt (float scale, juce::Point<int> unscaledSize)
{
    return { (int) (scale * (float) unscaledSize.x), (int) (scale * (float) unscaledSize.y) };
}

bool fits (juce::Point<int> windowSize, juce::Rectangle<int> workArea)
{
    return windowSize.x <= workArea.getWidth() && windowSize.y <= workArea.getHeight();
}

float largestFittingScale (float scale,
                           float smallestScale,
                           juce::Point<int> unscaledSize,
                           juce::Point<int> frameAddition,
                           juce::Rectangle<int> workArea)
{
    const auto fitsAt = [&] (float candidate)
    { return fits (editorSizeAt (candidate, unscaledSize) + frameAddition, workArea); };

    // A scale at or below the smallest, or not a number, gives the smallest; a scale that fits is
    // returned as it is.
    if (! (scale > smallestScale) || fitsAt (scale))
        return scale > smallestScale ? scale : smallestScale;

    // Whole percentages downwards from the scale; the scales the menu offers
    // are at most a hundred of them apart.
    const auto smallestPercent = (int) std::ceil (smallestScale * 100.0f);
    const auto firstPercent = scale < 100.0f ? (int) std::ceil (scale * 100.0f) - 1 : 9999;

    // Example: scale 1.5 with smallest 0.5 tries 149% down to 51%; 50% is never tried here, as the
    // smallest is returned below.
    for (auto percent = firstPercent; percent > smallestPercent; --percent)
        if (fitsAt ((float) percent / 100.0f))
            return (float) percent / 100.0f;

    return smallestScale;
}
} // namespace ScreenFit
