#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Colours and captions shared by the records of a part's sound panel.
namespace SoundPanelStyle
{
// Three quarters of the way from the part colour to the section's accent at
// alpha 0.7: each section is tinted by its part.
inline juce::Colour getControlColour (const juce::Colour& partColour, const juce::Colour& accentColour)
{
    return partColour.interpolatedWith (accentColour.withAlpha (0.7f), 0.75f);
}

// A caption over a control: the control colour at alpha 0.8, plain, height 12.
std::unique_ptr<juce::Label> createCaption (const juce::String& text, const juce::Colour& controlColour);
} // namespace SoundPanelStyle
