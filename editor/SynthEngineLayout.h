#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The fixed geometry of a part's sound panel: a top bar with the sound
// browser and the random amount, and five framed sections side by side, each
// divided into a 2 x 2 grid of control cells. Every rectangle is computed once
// from the panel's base size and never changes.
struct SynthEngineLayout
{
    SynthEngineLayout();

    static constexpr int sectionCount = 5;

    int width = 860;
    int height = 320;
    int topBarHeight = 40;
    int margin = 5;
    int knobSize = 40;
    int randomButtonWidth = 30;
    int switchWidth = 50;
    int labelHeight = 22;
    int rangeSliderHeight = 10;
    int headerHeight = 20;

    int sectionWidth = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    int rangeSliderWidth = 0;

    juce::Rectangle<int> panelArea;
    juce::Rectangle<int> topBar;
    juce::Rectangle<int> browserArea;
    juce::Rectangle<int> soundNameArea;
    juce::Rectangle<int> previousArea;
    juce::Rectangle<int> nextArea;
    juce::Rectangle<int> saveArea;
    juce::Rectangle<int> randomSoundArea;
    juce::Rectangle<int> topRightArea;
    juce::Rectangle<int> amountArea;
    juce::Rectangle<int> sectionsArea;

    // Per section, left to right: "OSC", "FILTER", "AMP ENV", "PITCH ENV", "OUT".
    std::array<juce::Rectangle<int>, sectionCount> sectionColumns;
    std::array<juce::Rectangle<int>, sectionCount> sectionHeaders;
    std::array<juce::Rectangle<int>, sectionCount> sectionBodies;
    std::array<juce::Rectangle<int>, sectionCount> topLeftCells;
    std::array<juce::Rectangle<int>, sectionCount> topRightCells;
    std::array<juce::Rectangle<int>, sectionCount> bottomLeftCells;
    std::array<juce::Rectangle<int>, sectionCount> bottomRightCells;
};
