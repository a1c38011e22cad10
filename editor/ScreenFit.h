#pragma once

#include <juce_graphics/juce_graphics.h>

// Whether the editor's window fits the screen, and the largest UI scale at
// which it does. The window the user sees is the editor's together with
// whatever the host puts around it (its toolbars, the window manager's
// title bar and borders); it fits when it is no wider and no taller than
// the work area of its screen, wherever on that screen it stands.
namespace ScreenFit
{
// The editor's size at a UI scale: the unscaled size times the scale, cut to
// whole pixels in single precision, as the editor sizes itself.
juce::Point<int> editorSizeAt (float scale, juce::Point<int> unscaledSize);

// Whether a window of this size fits the work area.
bool fits (juce::Point<int> windowSize, juce::Rectangle<int> workArea);

// The largest scale, no larger than the given one and no smaller than the
// smallest, at which the editor with the host's frame around it fits the
// work area. The frame adds the same width and height at every scale. The
// given scale itself when it fits; otherwise the largest whole percentage
// that does, or the smallest scale when none does.
float largestFittingScale (float scale,
                           float smallestScale,
                           juce::Point<int> unscaledSize,
                           juce::Point<int> frameAddition,
                           juce::Rectangle<int> workArea);
} // namespace ScreenFit
