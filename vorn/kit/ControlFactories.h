#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vorn
{
// A small caption: light text, transparent background, not editable, centred,
// height 10 in the default typeface.
std::unique_ptr<juce::Label> createSmallLabel (const juce::String& text);

// Gives a text button the kit's face: the dark fill whether on or off, light
// text that turns textOnColour while the button is on or held down, no
// keyboard focus.
void styleTextButton (juce::TextButton& button, const juce::String& text, juce::Colour textOnColour);

// A flat, momentary text button whose text turns textOnColour while pressed.
std::unique_ptr<juce::TextButton> createTextButton (const juce::String& text, juce::Colour textOnColour);

// An embedded image (SVG data), never null: an image that cannot be read
// gives an empty drawable. The second form replaces one of its colours.
std::unique_ptr<juce::Drawable> createIcon (const char* svgData, int svgSize);
std::unique_ptr<juce::Drawable> createIcon (const char* svgData, int svgSize, juce::Colour drawnIn, juce::Colour shownIn);

// An image button that toggles on click, showing onImage while on or held
// down; it copies both drawables.
std::unique_ptr<juce::DrawableButton> createDrawableButton (const juce::Drawable& normalImage, const juce::Drawable& onImage);
} // namespace vorn
