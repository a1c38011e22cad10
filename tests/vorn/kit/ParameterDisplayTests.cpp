/*
 * Tests the filter-mode badge by taking snapshots of it and comparing their pixels. A snapshot
 * taken at index 4, outside the four modes, gives the discs with no icon; a reference icon drawn
 * from the same embedded SVG resources marks where a mode's icon must appear. updateDisplay sets
 * the index and colour and builds the icons. parameterChanged is the listener path, called from
 * any thread: it only stores a rounded index and leaves the repaint to the message thread.
 */
#include "TessaronResources.h"
#include "tests/ThemeColours.h"
#include "tests/UiTestSupport.h"
#include "vorn/kit/FilterModeDisplay.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
juce::Image snapshotOf (juce::Component& component)
{
    // Clipped to the component at scale 1, so image pixels and component coordinates are the same
    // and the tests can probe fixed points.
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

// The per-channel tolerance, alpha included, absorbs rounding from antialiasing and blending; the
// default allows 2 of 255.
bool coloursAreClose (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

// Walks the size of a, so callers pass images of the same size; it stops at the first pixel that
// differs.
bool imagesAreEqual (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

// Indexed by mode: 0 low-pass, 1 high-pass, 2 band-pass, 3 notch.
const char* const filterModeImageData[] = { TessaronResources::filter_lowpass_svg,
                                            TessaronResources::filter_highpass_svg,
                                            TessaronResources::filter_bandpass_svg,
                                            TessaronResources::filter_notch_svg };
// Byte counts for the data above, in the same order.
const int filterModeImageSizes[] = { TessaronResources::filter_lowpass_svgSize,
                                     TessaronResources::filter_highpass_svgSize,
                                     TessaronResources::filter_bandpass_svgSize,
                                     TessaronResources::filter_notch_svgSize };

// The mode's icon alone, drawn where a display of the size places it.
juce::Image referenceIcon (int mode, int size)
{
    // Cleared to transparent, so only the icon's own pixels carry alpha.
    juce::Image icon (juce::Image::ARGB, size, size, true);
    juce::Graphics g (icon);
    auto drawable = juce::Drawable::createFromImageData (filterModeImageData[mode], (size_t) filterModeImageSizes[mode]);
    // Inset by size / 4 + 2 on each side and centred across; for size 200 the icon fits in (52,
    // 52, 96, 96).
    drawable->drawWithin (g, juce::Rectangle<int> (size, size).reduced (size / 4 + 2).toFloat(), juce::RectanglePlacement::xMid, 1.0f);
    return icon;
}

TEST (FilterModeDisplay, DrawsTheDiscsWithoutAnImageBeforeItsImagesAreBuilt)
{
    vorn::FilterModeDisplay display;
    display.setSize (50, 50);
    // No updateDisplay has run, so no icons exist; index 2 is in range, yet only the discs may
    // appear.
    display.parameterChanged ("C_Filter_Mode", 2.0f);

    const auto image = snapshotOf (display);
    // The inner disc is the control background at 0.3 of its brightness.
    const auto inner = theme::controlBackground.withMultipliedBrightness (0.3f);
    // The gloss fades linearly from alpha 0.15 at the top to 0 at y + 0.5 = 37.5; at y = 25 its
    // alpha is 0.15 * (1 - 25.5 / 37.5) = 0.048.
    const auto glossAt = [] (int y)
    { return juce::Colours::white.withAlpha (0.15f * (1.0f - ((float) y + 0.5f) / 37.5f)); };

    // Outer disc (6, 6, 38, 38): nothing left of x = 6 or above y = 6.
    EXPECT_EQ (image.getPixelAt (5, 25).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (25, 5).getAlpha(), 0);
    // The outer disc ends at x = 6 + 38 = 44, so this column is already outside it.
    EXPECT_EQ (image.getPixelAt (44, 25).getAlpha(), 0);
    // Columns 6–7 and 42–43 lie between the outer disc's edge and the inner disc's edge, where
    // only the frame colour shows.
    EXPECT_TRUE (coloursAreClose (image.getPixelAt (7, 25), theme::frame));
    EXPECT_TRUE (coloursAreClose (image.getPixelAt (42, 25), theme::frame));

    // Inner disc (8, 8, 34, 34) under the gloss, and no image in the middle.
    for (const auto& point : { juce::Point<int> (9, 25), juce::Point<int> (25, 25), juce::Point<int> (25, 40), juce::Point<int> (25, 10) })
        EXPECT_TRUE (coloursAreClose (image.getPixelAt (point.x, point.y), inner.overlaidWith (glossAt (point.y))))
            << point.toString() << " " << image.getPixelAt (point.x, point.y).toDisplayString (true);
}

// Each mode shows its own icon in the given colour, inside the image area;
// an index outside the four modes shows none.
TEST (FilterModeDisplay, ShowsTheIconOfTheModeInTheColour)
{
    constexpr int size = 200;
    const auto colour = juce::Colour (0xffff0000);

    vorn::FilterModeDisplay display;
    display.setSize (size, size);
    // Index 4 builds red icons but draws none, giving the background for every comparison below.
    display.updateDisplay (4.0f, colour);
    const auto withoutIcon = snapshotOf (display);

    for (int mode = 0; mode < 4; ++mode)
    {
        SCOPED_TRACE (mode);
        display.updateDisplay ((float) mode, colour);
        EXPECT_EQ (display.getCurrentIndex(), mode);

        const auto shown = snapshotOf (display);
        const auto icon = referenceIcon (mode, size);
        int iconPixels = 0;

        for (int y = 0; y < size; ++y)
        {
            for (int x = 0; x < size; ++x)
            {
                const auto iconAlpha = icon.getPixelAt (x, y).getAlpha();
                const auto changed = shown.getPixelAt (x, y) != withoutIcon.getPixelAt (x, y);

                // No pixel may change where the reference icon is fully transparent, so the icon
                // stays inside the reference area.
                ASSERT_FALSE (iconAlpha == 0 && changed) << x << ", " << y;
                // Where the reference is clearly opaque the pixel must change; the threshold of 64
                // tolerates faint antialiased edges.
                ASSERT_FALSE (iconAlpha > 64 && ! changed) << x << ", " << y;

                // Fully opaque icon pixels must be close to the requested red: red at least 200,
                // green at most 45.
                if (iconAlpha == 255)
                {
                    ++iconPixels;
                    const auto pixel = shown.getPixelAt (x, y);
                    ASSERT_GE (pixel.getRed(), 200);
                    ASSERT_LE (pixel.getGreen(), 45);
                }
            }
        }

        // Keeps the loop from passing when the reference icon has no opaque pixels at all.
        EXPECT_GT (iconPixels, 0);
    }
}

TEST (FilterModeDisplay, TakesTheIndexFromTheParameterRoundedHalfToEven)
{
    vorn::FilterModeDisplay display;
    display.setSize (50, 50);
    display.updateDisplay (4.0f, juce::Colours::red);
    const auto withoutIcon = snapshotOf (display);

    // 2.5 → 2 and 3.5 → 4 show rounding half to even, 0.4 rounds down, and -1 stays -1 instead of
    // being clamped.
    const std::pair<float, int> cases[] = { { 2.5f, 2 }, { 3.5f, 4 }, { 0.4f, 0 }, { -1.0f, -1 }, { 1.0f, 1 } };

    for (const auto& [value, index] : cases)
    {
        display.parameterChanged ("C_Filter_Mode", value);
        EXPECT_EQ (display.getCurrentIndex(), index) << value;
        // An icon is drawn only for indices 0–3; -1 must look exactly like the icon-free snapshot.
        EXPECT_EQ (imagesAreEqual (snapshotOf (display), withoutIcon), ! juce::isPositiveAndBelow (index, 4)) << value;
    }
}

// Building the icons again (a new colour, say) replaces them: indices beyond
// the four modes still show nothing.
TEST (FilterModeDisplay, BuildingTheIconsAgainReplacesThem)
{
    vorn::FilterModeDisplay display;
    display.setSize (50, 50);
    display.updateDisplay (4.0f, juce::Colours::red);
    const auto withoutIcon = snapshotOf (display);

    display.updateDisplay (4.0f, juce::Colours::green);
    // Both rebuilds leave the index outside the four modes, so nothing drawn from the red set may
    // remain.
    display.updateDisplay (5.0f, juce::Colours::blue);

    EXPECT_TRUE (imagesAreEqual (snapshotOf (display), withoutIcon));
}

// A parameter change on another thread (automation, a mapped controller)
// only stores the index; the message thread repaints later, and only when
// the index changed. Repaint requests are seen through the component's image
// cache, which every repaint invalidates.
TEST (FilterModeDisplay, RepaintsOnTheMessageThreadAfterAChangeFromAnotherThread)
{
    // Counts every invalidation JUCE sends to the component's cached image; paint draws nothing,
    // so only repaint requests are observed.
    struct RepaintRecorder : public juce::CachedComponentImage
    {
        explicit RepaintRecorder (int& counter) : repaints (counter) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { return ++repaints > 0; }
        bool invalidate (const juce::Rectangle<int>&) override { return ++repaints > 0; }
        void releaseResources() override {}
        int& repaints;
    };

    int repaints = 0;
    vorn::FilterModeDisplay display;
    display.setSize (50, 50);
    display.updateDisplay (0.0f, juce::Colours::red);
    display.setVisible (true);
    // The component takes ownership of the recorder, which writes into the local counter.
    display.setCachedComponentImage (new RepaintRecorder (repaints));
    // Resets the count so that any invalidation caused by setup is not counted.
    repaints = 0;

    std::thread audioThread ([&display]
                             { display.parameterChanged ("C_Filter_Mode", 3.0f); });
    audioThread.join();

    EXPECT_EQ (display.getCurrentIndex(), 3);
    // The index is stored on the calling thread at once, but the repaint must wait for the message
    // thread.
    EXPECT_EQ (repaints, 0);
    // Pumps the message loop for up to 1000 ms until the deferred repaint arrives.
    EXPECT_TRUE (UiTestSupport::runMessagesUntil ([&]
                                                  { return repaints > 0; },
                                                  1000));

    repaints = 0;
    // 2.9 rounds to 3, the index already shown, so no repaint may follow.
    std::thread sameIndex ([&display]
                           { display.parameterChanged ("C_Filter_Mode", 2.9f); });
    sameIndex.join();
    UiTestSupport::runMessagesFor (200);
    EXPECT_EQ (repaints, 0);
}
} // namespace
