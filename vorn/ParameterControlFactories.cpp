#include "vorn/ParameterControlFactories.h"

namespace vorn
{
std::unique_ptr<VornKnob> createKnob (juce::Colour fillColour)
{
    auto knob = std::make_unique<VornKnob>();
    knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob->setRange (0.0, 1.0, 0.001);
    knob->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob->setColour (juce::Slider::rotarySliderFillColourId, fillColour);
    return knob;
}

std::unique_ptr<VornButton> createButton (const juce::String& text, juce::Colour)
{
    auto button = std::make_unique<VornButton>();
    button->setButtonText (text);
    button->setClickingTogglesState (true);
    return button;
}
} // namespace vorn
