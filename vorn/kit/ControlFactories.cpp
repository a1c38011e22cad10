/*
 * Builds the kit's captions, text buttons, image buttons and icons in palette colours;
 * createTextButton reuses styleTextButton, so buttons made elsewhere get the same face.
 */
#include "vorn/kit/ControlFactories.h"

#include "vorn/kit/Palette.h"

namespace vorn
{
std::unique_ptr<juce::Label> createSmallLabel (const juce::String& text)
{
    auto label = std::make_unique<juce::Label>();
    label->setColour (juce::Label::textColourId, palette::lightText);
    // Alpha 0 leaves the label see-through over whatever lies behind it.
    label->setColour (juce::Label::backgroundColourId, palette::controlBackground.withAlpha (0.0f));
    label->setEditable (false, false, false);
    label->setJustificationType (juce::Justification::centred);
    label->setText (text, juce::dontSendNotification);
    label->setFont (juce::Font (10.0f, juce::Font::plain));
    return label;
}

void styleTextButton (juce::TextButton& button, const juce::String& text, juce::Colour textOnColour)
{
    button.setColour (juce::TextButton::buttonColourId, palette::controlBackground);
    // The same fill on and off leaves the text colour as the only sign of the on state.
    button.setColour (juce::TextButton::buttonOnColourId, palette::controlBackground);
    button.setColour (juce::TextButton::textColourOnId, textOnColour);
    button.setColour (juce::TextButton::textColourOffId, palette::lightText);
    button.setWantsKeyboardFocus (false);
    button.setButtonText (text);
}

std::unique_ptr<juce::TextButton> createTextButton (const juce::String& text, juce::Colour textOnColour)
{
    auto button = std::make_unique<juce::TextButton>();
    styleTextButton (*button, text, textOnColour);
    return button;
}

std::unique_ptr<juce::DrawableButton> createDrawableButton (const juce::Drawable& normalImage, const juce::Drawable& onImage)
{
    auto button = std::make_unique<juce::DrawableButton> (juce::String(), juce::DrawableButton::ImageFitted);
    // The slots are normal, over, down and disabled, then the same four when on; onImage fills
    // down and every on slot, so a toggled button looks held.
    button->setImages (&normalImage, nullptr, &onImage, nullptr, &onImage, nullptr, &onImage, nullptr);
    button->setEdgeIndent (0);
    button->setWantsKeyboardFocus (false);
    button->setClickingTogglesState (true);
    return button;
}
std::unique_ptr<juce::Drawable> createIcon (const char* svgData, int svgSize)
{
    // Unreadable data gives null; the empty composite keeps the result non-null, so the
    // recolouring form can use it.
    if (auto icon = juce::Drawable::createFromImageData (svgData, (size_t) svgSize))
        return icon;

    jassertfalse; // the embedded images are always readable
    return std::make_unique<juce::DrawableComposite>();
}

std::unique_ptr<juce::Drawable> createIcon (const char* svgData, int svgSize, juce::Colour drawnIn, juce::Colour shownIn)
{
    auto icon = createIcon (svgData, svgSize);
    // Each use of drawnIn becomes shownIn, such as white artwork shown in an accent colour.
    icon->replaceColour (drawnIn, shownIn);
    return icon;
}
} // namespace vorn
