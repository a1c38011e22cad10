/*
 * Builds the kit's standard parameter controls, each returned unattached and owned by the caller:
 * a rotary knob coloured by the given fill, and a switch-like text button styled by the shared
 * text-button styling.
 */
#include "vorn/kit/ParameterControlFactories.h"

#include "vorn/kit/ControlFactories.h"
#include "vorn/kit/Palette.h"

namespace vorn
{
std::unique_ptr<VornKnob> createKnob (juce::Colour fillColour)
{
    auto knob = std::make_unique<VornKnob>();
    knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob->setRange (0.0, 1.0, 0.001);
    knob->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob->setColour (juce::Slider::backgroundColourId, palette::controlBackground.withAlpha (0.0f));
    knob->setColour (juce::Slider::rotarySliderFillColourId, fillColour);
    // The knob never takes keyboard focus, so clicking it leaves key presses with whatever had
    // focus before.
    knob->setWantsKeyboardFocus (false);
    return knob;
}

std::unique_ptr<VornButton> createButton (const juce::String& text, juce::Colour textOnColour)
{
    auto button = std::make_unique<VornButton>();
    styleTextButton (*button, text, textOnColour);
    // Each click flips the toggle state, so the button acts as a switch rather than a momentary
    // press.
    button->setClickingTogglesState (true);
    return button;
}
} // namespace vorn
