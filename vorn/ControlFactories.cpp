/*
 * Builds heap-owned JUCE controls for callers to place: a label set without a change notice, a
 * text button, and an image button that toggles on each click.
 */
#include "vorn/ControlFactories.h"

#include "vorn/Palette.h"

namespace vorn
{
std::unique_ptr<juce::Label> createSmallLabel (const juce::String& text)
{
    auto label = std::make_unique<juce::Label>();
    label->setText (text, juce::dontSendNotification);
    return label;
}

std::unique_ptr<juce::TextButton> createTextButton (const juce::String& text, juce::Colour)
{
    auto button = std::make_unique<juce::TextButton>();
    button->setButtonText (text);
    return button;
}

std::unique_ptr<juce::DrawableButton> createDrawableButton (const juce::Drawable& normalImage, const juce::Drawable& onImage)
{
    auto button = std::make_unique<juce::DrawableButton> (juce::String(), juce::DrawableButton::ImageFitted);
    // The second image shows while pressed and in every on state; the empty slots fall back to
    // JUCE's defaults.
    button->setImages (&normalImage, nullptr, &onImage, nullptr, &onImage, nullptr, &onImage, nullptr);
    button->setClickingTogglesState (true);
    return button;
}
} // namespace vorn
