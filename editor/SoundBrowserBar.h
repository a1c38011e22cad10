#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The sound browser in a part panel's top bar: the part's sound name (an
// invisible button over a label, which opens the sound list), previous, next,
// save and random-sound buttons.
struct SoundBrowserBar
{
    SoundBrowserBar();

    // Colours the icons in the part colour and makes the icon buttons.
    void setPartColour (const juce::Colour& partColour);

    const juce::Colour accentColour;
    std::unique_ptr<juce::Drawable> randomIconDim, randomIconFull;
    std::unique_ptr<juce::TextButton> nameButton;
    std::unique_ptr<juce::DrawableButton> saveButton, previousButton, nextButton;
    std::unique_ptr<juce::Label> nameLabel;
    std::unique_ptr<juce::DrawableButton> randomButton;
};
