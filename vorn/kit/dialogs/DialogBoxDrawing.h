#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorn
{
// What the instrument's dialog boxes (file dialogs, message windows) share
// with the framework's message boxes. Message thread only.

// Fills the box with the message boxes' background and draws their outline.
void paintDialogBoxFrame (juce::Graphics& g, const juce::Component& box);

// Lays the buttons out in the row from its right end, the first rightmost,
// each as wide as its text needs at the row's height (80 at least), with the
// gap between them.
void placeButtonsFromRight (juce::Rectangle<int> row, std::initializer_list<juce::TextButton*> buttons, int gap);
void placeButtonsFromRight (juce::Rectangle<int> row, const juce::OwnedArray<juce::TextButton>& buttons, int gap);
} // namespace vorn
