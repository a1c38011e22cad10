#pragma once

#include <juce_graphics/juce_graphics.h>

// Every rectangle of the editor window, in the unscaled 860 x 630 frame. The
// layout is computed once and never changes: the UI scale is a transform of
// the whole drawing, not a new layout.
struct EditorLayout
{
    EditorLayout();

    // The size of one part's sound panel, which sits at the top of the window.
    int panelWidth = 860;
    int panelHeight = 320;

    int editorWidth;
    int tabBarDepth;
    int mixerHeight;
    int mixerGap;
    int barHeight;
    int bottomGap;
    int bottomHeight;
    int editorHeight;
    int buttonWidth;
    int buttonHeight;
    juce::Rectangle<int> fullArea;
    juce::Rectangle<int> tabArea;
    juce::Rectangle<int> mixerArea;
    int sideWidth;
    juce::Rectangle<int> barArea;
    juce::Rectangle<int> outAmpArea;
    juce::Rectangle<int> bottomArea;
    int stripCount;
    int stripWidth;
    juce::Rectangle<int> firstStripArea;
    juce::Rectangle<int> buttonRow;
    juce::Rectangle<int> randomSection;
    juce::Rectangle<int> partSection;
    juce::Rectangle<int> clearSection;
    juce::Rectangle<int> routingSection;
    juce::Rectangle<int> triggerCell;
    juce::Rectangle<int> controlsCell;
    juce::Rectangle<int> presetsCell;
    juce::Rectangle<int> copyCell;
    juce::Rectangle<int> pasteCell;
    juce::Rectangle<int> muteCell;
    juce::Rectangle<int> soloCell;
    juce::Rectangle<int> routingCell;
    int captionWidth;
    int captionHeight;
    juce::Rectangle<int> randomCaption;
    juce::Rectangle<int> partCaption;
    juce::Rectangle<int> clearCaption;
    juce::Rectangle<int> routingCaption;
    juce::Rectangle<int> outAmpCaption;
    juce::Rectangle<int> outAmpValue;
    juce::Rectangle<int> presetArea;
    int presetNameHeight;
    juce::Rectangle<int> presetNameArea;
    int arrowGap;
    int arrowWidth;
    juce::Rectangle<int> prevArea;
    juce::Rectangle<int> nextArea;

    // The rectangle of part p's channel strip.
    juce::Rectangle<int> stripArea (int part) const;

    // A cell's button: the cell resized to the button size about its centre.
    juce::Rectangle<int> buttonIn (juce::Rectangle<int> cell) const;
};
