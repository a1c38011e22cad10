/*
 * Builds the small caption label placed over a panel control by taking the kit's small label and
 * giving it the control colour and a fixed font.
 */
#include "editor/SoundPanelStyle.h"

#include "vorn/kit/ControlFactories.h"

namespace SoundPanelStyle
{
std::unique_ptr<juce::Label> createCaption (const juce::String& text, const juce::Colour& controlColour)
{
    auto caption = vorn::createSmallLabel (text);
    caption->setColour (juce::Label::textColourId, controlColour.withAlpha (0.8f));
    caption->setFont (juce::Font (12.0f, juce::Font::plain));
    return caption;
}
} // namespace SoundPanelStyle
