/*
 * Pins the fixed geometry of SynthEngineLayout, first its sizes and then every rectangle of the
 * top bar and of the section columns, each given as x, y, width and height. Each column starts at
 * x = 5 plus a multiple of the 170-pixel section width. It is split into a 20-pixel header and a
 * body, and the body holds two rows of two 85 by 125 cells.
 */
#include "editor/SynthEngineLayout.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;

// Pairs a rectangle from the layout with the one the test expects, and gives it a name that labels
// a failing row.
struct NamedRectangle
{
    const char* name;
    Rect actual;
    Rect expected;
};
} // namespace

TEST (SynthEngineLayout, SizesOfThePanelAndItsCells)
{
    const SynthEngineLayout layout;

    EXPECT_EQ (layout.width, 860);
    EXPECT_EQ (layout.height, 320);
    EXPECT_EQ (layout.sectionWidth, 170);
    EXPECT_EQ (layout.cellWidth, 85);
    EXPECT_EQ (layout.cellHeight, 125);
    EXPECT_EQ (layout.rangeSliderWidth, 77);
}

TEST (SynthEngineLayout, RectanglesOfTheTopBarAndSections)
{
    const SynthEngineLayout l;

    // The top bar shares the panel's top edge and is 40 high. The sections area starts below it at
    // y 45 (5 + 40) and takes the remaining 270 of the panel's 310.
    const NamedRectangle table[] = {
        { "panelArea", l.panelArea, { 5, 5, 850, 310 } },
        { "topBar", l.topBar, { 5, 5, 850, 40 } },
        { "browserArea", l.browserArea, { 7, 5, 423, 40 } },
        { "soundNameArea", l.soundNameArea, { 7, 5, 211, 40 } },
        { "previousArea", l.previousArea, { 218, 5, 30, 40 } },
        { "nextArea", l.nextArea, { 248, 5, 30, 40 } },
        { "saveArea", l.saveArea, { 286, 5, 22, 40 } },
        { "randomSoundArea", l.randomSoundArea, { 316, 5, 22, 40 } },
        { "topRightArea", l.topRightArea, { 641, 5, 214, 40 } },
        { "amountArea", l.amountArea, { 800, 5, 55, 40 } },
        { "sectionsArea", l.sectionsArea, { 5, 45, 850, 270 } },
    };

    for (const auto& row : table)
        EXPECT_EQ (row.actual, row.expected) << row.name;

    // Column i starts at x = 5 + 170 i, so i = 2 gives 345. The body begins 20 below the header at
    // y 65, and the bottom cells begin at 65 + 125 = 190.
    for (int i = 0; i < SynthEngineLayout::sectionCount; ++i)
    {
        const auto s = (size_t) i;
        const int x = 5 + 170 * i;
        SCOPED_TRACE (i);
        EXPECT_EQ (l.sectionColumns[s], Rect (x, 45, 170, 270));
        EXPECT_EQ (l.sectionHeaders[s], Rect (x, 45, 170, 20));
        EXPECT_EQ (l.sectionBodies[s], Rect (x, 65, 170, 250));
        EXPECT_EQ (l.topLeftCells[s], Rect (x, 65, 85, 125));
        EXPECT_EQ (l.topRightCells[s], Rect (x + 85, 65, 85, 125));
        EXPECT_EQ (l.bottomLeftCells[s], Rect (x, 190, 85, 125));
        EXPECT_EQ (l.bottomRightCells[s], Rect (x + 85, 190, 85, 125));
    }

    // Index 4 gives x = 5 + 680 = 685, and the right cell starts 85 later at 770. Its right edge,
    // 770 + 85 = 855, meets the panel's right edge at 5 + 850.
    EXPECT_EQ (l.bottomRightCells[4], Rect (770, 190, 85, 125));
}
