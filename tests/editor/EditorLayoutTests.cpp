// The editor's fixed layout: every rectangle of the unscaled window.

#include "editor/EditorLayout.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;

// Each expected rectangle is (x, y, width, height); they fit together: barArea's 766 plus
// outAmpArea's 94 fill the 860-pixel width, and the four sections 255 + 191 + 191 + 129 span the
// 766-pixel button row.
TEST (EditorLayout, Rectangles)
{
    const EditorLayout layout;

    // Pairs each actual rectangle with its expected one under a name. The strip case checks
    // spacing: strip 11 starts at 4 + 11 × 71 = 785 and ends at 856, mixerArea's right edge, so
    // the strips sit side by side with no gap. The button cases check a 60×20 button placed 3
    // pixels below the cell's top and centred with the half-difference truncated: routingCell
    // gives 637 + (129 − 60) / 2 = 671, and triggerCell gives (85 − 60) / 2 = 12.
    const std::pair<const char*, std::pair<Rect, Rect>> cases[] = {
        { "fullArea", { layout.fullArea, { 0, 0, 860, 630 } } },
        { "tabArea", { layout.tabArea, { 0, 0, 860, 320 } } },
        { "mixerArea", { layout.mixerArea, { 4, 320, 852, 180 } } },
        { "barArea", { layout.barArea, { 0, 510, 766, 40 } } },
        { "outAmpArea", { layout.outAmpArea, { 766, 510, 94, 40 } } },
        { "bottomArea", { layout.bottomArea, { 0, 570, 860, 60 } } },
        { "firstStripArea", { layout.firstStripArea, { 4, 320, 71, 180 } } },
        { "buttonRow", { layout.buttonRow, { 0, 510, 766, 26 } } },
        { "randomSection", { layout.randomSection, { 0, 510, 255, 26 } } },
        { "partSection", { layout.partSection, { 255, 510, 191, 26 } } },
        { "clearSection", { layout.clearSection, { 446, 510, 191, 26 } } },
        { "routingSection", { layout.routingSection, { 637, 510, 129, 26 } } },
        { "triggerCell", { layout.triggerCell, { 0, 510, 85, 26 } } },
        { "controlsCell", { layout.controlsCell, { 85, 510, 85, 26 } } },
        { "presetsCell", { layout.presetsCell, { 170, 510, 85, 26 } } },
        { "copyCell", { layout.copyCell, { 255, 510, 95, 26 } } },
        { "pasteCell", { layout.pasteCell, { 350, 510, 95, 26 } } },
        { "muteCell", { layout.muteCell, { 446, 510, 95, 26 } } },
        { "soloCell", { layout.soloCell, { 541, 510, 95, 26 } } },
        { "routingCell", { layout.routingCell, { 637, 510, 129, 26 } } },
        { "randomCaption", { layout.randomCaption, { 97, 542, 60, 13 } } },
        { "partCaption", { layout.partCaption, { 320, 542, 60, 13 } } },
        { "clearCaption", { layout.clearCaption, { 511, 542, 60, 13 } } },
        { "routingCaption", { layout.routingCaption, { 671, 542, 60, 13 } } },
        { "outAmpCaption", { layout.outAmpCaption, { 783, 513, 60, 13 } } },
        { "outAmpValue", { layout.outAmpValue, { 783, 526, 60, 13 } } },
        { "presetArea", { layout.presetArea, { 215, 577, 430, 45 } } },
        { "presetNameArea", { layout.presetNameArea, { 269, 587, 321, 24 } } },
        { "prevArea", { layout.prevArea, { 247, 587, 18, 24 } } },
        { "nextArea", { layout.nextArea, { 594, 587, 18, 24 } } },
        { "strip 11", { layout.stripArea (11), { 785, 320, 71, 180 } } },
        { "routing button", { layout.buttonIn (layout.routingCell), { 671, 513, 60, 20 } } },
        { "TRIGGER button", { layout.buttonIn (layout.triggerCell), { 12, 513, 60, 20 } } },
        { "SOLO button", { layout.buttonIn (layout.soloCell), { 558, 513, 60, 20 } } },
    };

    // Streaming the name into each check labels a failure with the rectangle that differs, since
    // all cases share one loop.
    for (const auto& [name, rectangles] : cases)
        EXPECT_EQ (rectangles.first, rectangles.second) << name;

    // These constants agree with the rectangles above: the width and height are fullArea's size,
    // sideWidth is outAmpArea's width, stripWidth is firstStripArea's width, and the caption and
    // preset-name heights match those rectangles.
    EXPECT_EQ (layout.editorWidth, 860);
    EXPECT_EQ (layout.editorHeight, 630);
    EXPECT_EQ (layout.tabBarDepth, 0);
    EXPECT_EQ (layout.sideWidth, 94);
    EXPECT_EQ (layout.stripWidth, 71);
    EXPECT_EQ (layout.captionHeight, 13);
    EXPECT_EQ (layout.presetNameHeight, 24);
}
} // namespace
