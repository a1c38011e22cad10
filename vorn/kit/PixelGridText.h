#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorn
{
// Text of a component, laid out as juce::Graphics::drawFittedText lays it out,
// with each glyph moved by at most half a pixel onto the grid on which the
// software renderer places glyphs in the window that shows the component.
//
// The renderer draws a glyph on the pixel row nearest to its baseline, and a
// baseline exactly half-way between two rows goes up or down by where the
// repainted region begins. Text whose baseline falls half-way (a 12-pixel
// font centred in a 12-pixel box does, at 100 %) would sit a row lower or
// higher when its component repaints alone than when the whole window
// paints. Across, the renderer places glyphs in 1/256ths of a pixel, cutting
// off the rest, and a position on a boundary may fall either side of it by
// rounding. On the grid, text is drawn on the same pixels either way.
void drawFittedTextOnPixelGrid (juce::Graphics& g,
                                const juce::Component& component,
                                const juce::String& text,
                                juce::Rectangle<int> area,
                                juce::Justification justification,
                                int maximumLines,
                                float minimumHorizontalScale);

// How far to move a glyph's position p (a point on its baseline, in the
// component's coordinates) onto the renderer's grid in the component's window:
// down or up to the nearest whole pixel row (half-way goes up), and across to
// the middle of its 1/256th of a pixel.
juce::Point<float> distanceToGlyphGrid (const juce::Component& component, juce::Point<float> p);
} // namespace vorn
