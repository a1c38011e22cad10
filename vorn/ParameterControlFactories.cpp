/*
 * Builds the plugin's rotary knobs and toggle buttons with their shared styling; each factory
 * returns a fully set-up control that the caller then owns.
 */
#include "vorn/ParameterControlFactories.h"

#include "vorn/Palette.h"

namespace vorn
{
std::unique_ptr<VornKnob> createKnob (juce::Colour fillColour)
{
    auto knob = std::make_unique<VornKnob>();
    knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
    // The value runs from 0 to 1 in steps of 0.001, so a drag moves it in thousandths.
    knob->setRange (0.0, 1.0, 0.001);
    knob->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The background colour is made fully transparent, so it draws nothing behind the fill colour.
    knob->setColour (juce::Slider::backgroundColourId, palette::controlBackground.withAlpha (0.0f));
    knob->setColour (juce::Slider::rotarySliderFillColourId, fillColour);
    // Clicking the control does not take keyboard focus from other components.
    knob->setWantsKeyboardFocus (false);
    return knob;
}

std::unique_ptr<VornButton> createButton (const juce::String& text, juce::Colour textOnColour)
{
    auto button = std::make_unique<VornButton>();
    button->setColour (juce::TextButton::buttonColourId, palette::controlBackground);
    // On and off share one background, so the toggle state shows only through the text colour.
    button->setColour (juce::TextButton::buttonOnColourId, palette::controlBackground);
    button->setColour (juce::TextButton::textColourOnId, textOnColour);
    button->setColour (juce::TextButton::textColourOffId, palette::lightText);
    button->setWantsKeyboardFocus (false);
    button->setButtonText (text);
    // Each click flips the toggle state.
    button->setClickingTogglesState (true);
    return button;
}
} // namespace vorn
