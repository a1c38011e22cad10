/*
 * Lays text out with the framework's fitted-text layout, then moves each glyph's baseline start
 * onto the window's device-pixel grid before drawing, so the same text lands on the same pixels
 * whichever region is repainted.
 */
#include "vorn/kit/PixelGridText.h"

#include <cmath>

namespace vorn
{
juce::Point<float> distanceToGlyphGrid (const juce::Component& component, juce::Point<float> p)
{
    // The grid belongs to the top-level window's device pixels, so the point is taken into window
    // coordinates and scaled by the platform factor; with no peer, one unit counts as one pixel.
    const auto* window = component.getTopLevelComponent();
    auto pixelsPerUnit = 1.0f;

    if (const auto* peer = window->getPeer())
        pixelsPerUnit = (float) peer->getPlatformScaleFactor();

    const auto inPixels = window->getLocalPoint (&component, p) * pixelsPerUnit;
    const auto steps = 256.0f;
    // At scale 1, a baseline at y 10.5 gives ceil(10.0) = 10 and 10.6 gives 11; x 3.001 gives
    // floor(768.256) = 768, plus 0.5, over 256 = 3.00195.
    const juce::Point<float> onGrid ((std::floor (inPixels.x * steps) + 0.5f) / steps, std::ceil (inPixels.y - 0.5f));
    return component.getLocalPoint (window, onGrid / pixelsPerUnit) - p;
}

void drawFittedTextOnPixelGrid (juce::Graphics& g,
                                const juce::Component& component,
                                const juce::String& text,
                                juce::Rectangle<int> area,
                                juce::Justification justification,
                                int maximumLines,
                                float minimumHorizontalScale)
{
    // Empty text, an empty area or an area wholly outside the clip skips the layout work.
    if (text.isEmpty() || area.isEmpty() || ! g.clipRegionIntersects (area))
        return;

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (g.getCurrentFont(), text, (float) area.getX(), (float) area.getY(), (float) area.getWidth(), (float) area.getHeight(), justification, maximumLines, minimumHorizontalScale);

    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
    {
        auto& glyph = glyphs.getGlyph (i);
        // Each glyph moves by its own distance, so the layout shifts by under half a pixel
        // anywhere.
        const auto distance = distanceToGlyphGrid (component, { glyph.getLeft(), glyph.getBaselineY() });
        glyph.moveBy (distance.x, distance.y);
    }

    glyphs.draw (g);
}
} // namespace vorn
