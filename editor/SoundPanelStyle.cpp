#include "editor/SoundPanelStyle.h"

#include "vorn/ControlFactories.h"

namespace SoundPanelStyle
{
std::unique_ptr<juce::Label> createCaption (const juce::String& text, const juce::Colour& controlColour)
{
    auto caption = vorn::createSmallLabel (text);
    caption->setColour (juce::Label::textColourId, controlColour.withAlpha (0.8f));
    caption->setFont (juce::Font (12.0f, juce::Font::plain));
    return caption;
}

std::unique_ptr<juce::Drawable> createIcon (const char* data, int size)
{
    if (auto icon = juce::Drawable::createFromImageData (data, (size_t) size))
        return icon;

    jassertfalse; // the embedded image should always be readable
    return std::make_unique<juce::DrawableComposite>();
}

std::unique_ptr<juce::Drawable> createIcon (const char* data, int size, juce::Colour drawnIn, juce::Colour shownIn)
{
    auto icon = createIcon (data, size);

    if (icon != nullptr)
        icon->replaceColour (drawnIn, shownIn);

    return icon;
}
} // namespace SoundPanelStyle
