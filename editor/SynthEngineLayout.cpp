/*
 * Computes every rectangle of the sound panel once, from the base size and margin: the top bar is
 * split into the browser buttons and the amount area, and the rest into equal section columns,
 * each a header over a 2 x 2 grid of cells.
 */
#include "editor/SynthEngineLayout.h"

SynthEngineLayout::SynthEngineLayout()
{
    // With the default 860 x 320 and margin 5, this is (5, 5, 850, 310).
    panelArea = juce::Rectangle<int> (0, 0, width, height).reduced (margin);
    topBar = panelArea.withHeight (topBarHeight);

    browserArea = topBar.withWidth (topBar.getWidth() / 2).withTrimmedLeft (2);
    soundNameArea = browserArea.withWidth (browserArea.getWidth() / 2);
    // The previous button starts where the sound name ends, and the next, save and random buttons
    // follow at fixed steps derived from labelHeight.
    previousArea = browserArea.withTrimmedLeft (soundNameArea.getWidth()).withWidth (labelHeight + 8);
    nextArea = previousArea.translated (labelHeight + 8, 0);
    saveArea = nextArea.translated (labelHeight + 16, 0).withWidth (labelHeight);
    randomSoundArea = saveArea.translated (labelHeight + 8, 0);

    topRightArea = topBar.withTrimmedLeft ((topBar.getWidth() / 4) * 3);
    amountArea = topRightArea.withTrimmedLeft ((topRightArea.getWidth() / 4) * 3);

    sectionsArea = panelArea.withTrimmedTop (topBarHeight);
    // Integer division: 850 / 5 gives 170 per section, so 85 per cell, and (270 - 20) / 2 gives
    // 125 per cell height.
    sectionWidth = sectionsArea.getWidth() / sectionCount;
    cellWidth = sectionWidth / 2;
    cellHeight = (sectionsArea.getHeight() - headerHeight) / 2;
    rangeSliderWidth = cellWidth - 8;

    for (int i = 0; i < sectionCount; ++i)
    {
        const auto index = (size_t) i;
        // Each column is the previous one shifted right by sectionWidth, so the columns abut with
        // no gaps.
        sectionColumns[index] = i == 0 ? sectionsArea.withWidth (sectionWidth)
                                       : sectionColumns[index - 1].translated (sectionWidth, 0);
        sectionHeaders[index] = sectionColumns[index].withHeight (headerHeight);
        sectionBodies[index] = sectionColumns[index].withTrimmedTop (headerHeight);
        topLeftCells[index] = sectionBodies[index].withSize (cellWidth, cellHeight);
        topRightCells[index] = topLeftCells[index].translated (cellWidth, 0);
        bottomLeftCells[index] = topLeftCells[index].translated (0, cellHeight);
        bottomRightCells[index] = bottomLeftCells[index].translated (cellWidth, 0);
    }
}
