/*
 * Computes every rectangle of the editor once, from a few fixed sizes. It stacks the panel area,
 * mixer, button bar and bottom preset area from top to bottom, then divides the bar into sections
 * and cells. Later rectangles are derived from earlier ones, so the order of assignments matters.
 * The two methods only offset or shrink stored rectangles.
 */
#include "editor/EditorLayout.h"

namespace
{
// The caption of a section: centred below its button row.
juce::Rectangle<int> captionBelow (juce::Rectangle<int> section, int captionTop, int width, int height)
{
    // withY keeps the section's size, so the caption is centred on a section-sized box that starts
    // at captionTop. A 26-high section with captionTop 536 gives a 13-high caption at 542.
    return section.withY (captionTop).withSizeKeepingCentre (width, height);
}
} // namespace

EditorLayout::EditorLayout()
{
    editorWidth = panelWidth;
    tabBarDepth = 0;
    mixerHeight = 180;
    mixerGap = 10;
    barHeight = 40;
    bottomGap = 20;
    bottomHeight = 60;
    // 320 + 310 = 630, and the stacked areas fill it exactly: mixer 320 to 500, a 10 gap, bar 510
    // to 550, a 20 gap, bottom area 570 to 630.
    editorHeight = panelHeight + 310;
    buttonWidth = 60;
    buttonHeight = 20;

    fullArea = { 0, 0, editorWidth, editorHeight };
    tabArea = fullArea.withHeight (panelHeight + tabBarDepth);
    // The mixer is 852 wide, centred in the 860 width, so it starts at x 4. sideWidth is 852 / 9 =
    // 94.
    mixerArea = tabArea.withY (tabArea.getBottom()).withHeight (mixerHeight).withSizeKeepingCentre (852, mixerHeight);
    sideWidth = mixerArea.getWidth() / 9;
    // The bar stops 94 short of the right edge, so it is 766 wide, and the output amp area takes
    // those 94 pixels beside it.
    barArea = tabArea.withY (mixerArea.getBottom() + mixerGap).withHeight (barHeight).withTrimmedRight (sideWidth);
    outAmpArea = barArea.withX (barArea.getRight()).withWidth (sideWidth);
    bottomArea = barArea.withY (barArea.getBottom() + bottomGap).withHeight (bottomHeight).withWidth (outAmpArea.getWidth() + barArea.getWidth());

    stripCount = 12;
    // 852 / 12 = 71 exactly, so the twelve strips fill the mixer with no remainder.
    stripWidth = mixerArea.getWidth() / stripCount;
    firstStripArea = mixerArea.withWidth (stripWidth);

    buttonRow = barArea.withHeight ((barHeight / 3) * 2);
    randomSection = buttonRow.withWidth (barArea.getWidth() / 3);
    // withX uses randomSection's width as an x position, which equals its right edge only while
    // the bar starts at x 0. With a 766-wide bar, the sections are 255, 191 and 191 wide, and
    // routing takes the remaining 129.
    partSection = randomSection.withWidth (barArea.getWidth() / 4).withX (randomSection.getWidth());
    clearSection = partSection.translated (partSection.getWidth(), 0);
    routingSection = buttonRow.withLeft (clearSection.getRight());
    triggerCell = randomSection.withWidth (randomSection.getWidth() / 3);
    controlsCell = triggerCell.withX (triggerCell.getRight());
    presetsCell = controlsCell.withX (controlsCell.getRight());
    copyCell = partSection.withWidth (partSection.getWidth() / 2);
    pasteCell = copyCell.withX (copyCell.getRight());
    muteCell = clearSection.withWidth (clearSection.getWidth() / 2);
    soloCell = muteCell.withX (muteCell.getRight());
    routingCell = routingSection;

    captionWidth = 60;
    captionHeight = barHeight / 3;
    const auto captionTop = randomSection.getBottom();
    randomCaption = captionBelow (randomSection, captionTop, captionWidth, captionHeight);
    partCaption = captionBelow (partSection, captionTop, captionWidth, captionHeight);
    clearCaption = captionBelow (clearSection, captionTop, captionWidth, captionHeight);
    routingCaption = captionBelow (routingSection, captionTop, captionWidth, captionHeight);
    outAmpCaption = outAmpArea.withHeight (outAmpArea.getHeight() / 2).withSizeKeepingCentre (60, 13);
    outAmpValue = outAmpCaption.withY (outAmpCaption.getBottom());

    // The preset area is centred, half the bottom width and three quarters of its height (430 x
    // 45). The name box is three quarters of that width (321 x 24).
    presetArea = bottomArea.withSizeKeepingCentre (bottomArea.getWidth() / 2, (bottomHeight / 4) * 3);
    presetNameHeight = buttonHeight + 4;
    presetNameArea = presetArea.withSizeKeepingCentre ((presetArea.getWidth() / 4) * 3, presetNameHeight);
    arrowGap = 4;
    arrowWidth = 18;
    // The arrows are 18 wide and sit 4 pixels outside each end of the name box.
    prevArea = presetNameArea.withWidth (arrowWidth).translated (-(arrowWidth + arrowGap), 0);
    nextArea = presetNameArea.withWidth (arrowWidth).translated (presetNameArea.getWidth() + arrowGap, 0);
}

juce::Rectangle<int> EditorLayout::stripArea (int part) const
{
    // Part p starts 71 × p pixels right of the first strip, so part 11 spans x 785 to 856.
    return firstStripArea.translated (stripWidth * part, 0);
}

juce::Rectangle<int> EditorLayout::buttonIn (juce::Rectangle<int> cell) const
{
    // A cell narrower than 60 or lower than 20 gets a button that overhangs it equally on both
    // sides.
    return cell.withSizeKeepingCentre (buttonWidth, buttonHeight);
}
