/*
 * Builds one part's channel strip from the kit's factories. The constructor makes every control,
 * caption and icon at once. setColour tints them for the part, and layout sets their stacking
 * order and bounds each time it is called.
 */
#include "editor/ChannelStrip.h"

#include "vorn/kit/ControlFactories.h"
#include "vorn/kit/Palette.h"

#include <TessaronResources.h>

namespace
{
std::unique_ptr<juce::Label> makeCaption (const juce::String& text, juce::Justification justification)
{
    auto label = vorn::createSmallLabel (text);
    label->setJustificationType (justification);
    // Buffering to an image caches the caption's drawing, so repaints reuse the picture instead of
    // redrawing the text until it changes.
    label->setBufferedToImage (true);
    return label;
}

std::unique_ptr<vorn::VornKnob> makeStripKnob()
{
    auto knob = vorn::createKnob (vorn::palette::lightText);
    knob->setBufferedToImage (true);
    return knob;
}

template <typename ButtonType>
std::unique_ptr<ButtonType> invisible (std::unique_ptr<ButtonType> button)
{
    // Alpha 0 hides the button but leaves it clickable, because alpha does not affect hit testing
    // in JUCE.
    button->setAlpha (0.0f);
    return button;
}

void recolourIfPresent (juce::Drawable* icon, juce::Colour colour)
{
    // Only white is replaced, and a null icon is skipped. Once an icon has been tinted, a later
    // call finds no white left to change.
    if (icon != nullptr)
        icon->replaceColour (juce::Colours::white, colour);
}
} // namespace

ChannelStrip::ChannelStrip()
    : levelKnob (makeStripKnob()),
      panKnob (makeStripKnob()),
      soloButton (invisible (vorn::createButton ("S", vorn::palette::lightText))),
      muteButton (invisible (vorn::createButton ("M", vorn::palette::lightText))),
      partButton (invisible (vorn::createTextButton ({}, vorn::palette::lightText))),
      ampLabel (makeCaption ("AMP", juce::Justification::centredBottom)),
      panLabel (makeCaption ("PAN", juce::Justification::centredBottom)),
      nameLabel (makeCaption ({}, juce::Justification::centred)),
      muteOffIcon (vorn::createIcon (TessaronResources::mute_icon_svg, TessaronResources::mute_icon_svgSize, juce::Colours::white, vorn::palette::frame)),
      muteOnIcon (vorn::createIcon (TessaronResources::mute_icon_svg, TessaronResources::mute_icon_svgSize, juce::Colours::white, juce::Colours::white)),
      soloOffIcon (vorn::createIcon (TessaronResources::solo_icon_svg, TessaronResources::solo_icon_svgSize, juce::Colours::white, vorn::palette::frame)),
      soloOnIcon (vorn::createIcon (TessaronResources::solo_icon_svg, TessaronResources::solo_icon_svgSize, juce::Colours::white, juce::Colours::white))
{
    // Only the name caption is set to height 12; the AMP and PAN captions keep the small label's
    // font.
    nameLabel->setFont (nameLabel->getFont().withHeight (12.0f));
}

ChannelStrip::~ChannelStrip() = default;

void ChannelStrip::setColour (juce::Colour colour)
{
    levelKnob->setColour (juce::Slider::rotarySliderFillColourId, colour);
    panKnob->setColour (juce::Slider::rotarySliderFillColourId, colour);

    // Captions take the part colour at 80% brightness, a shade darker than the knobs' fill.
    const auto captionColour = colour.withMultipliedBrightness (0.8f);

    for (auto* label : { ampLabel.get(), panLabel.get(), nameLabel.get() })
        label->setColour (juce::Label::textColourId, captionColour);

    // The off icons keep the colours they were created with; only the on icons take the part
    // colour.
    recolourIfPresent (muteOnIcon.get(), colour);
    recolourIfPresent (soloOnIcon.get(), colour);
}

void ChannelStrip::layout (juce::Rectangle<int> area)
{
    // Labels go to the back and the knobs and switches to the front, above the whole-strip part
    // button. Clicks on a control therefore reach that control rather than selecting the part.
    // toFront(false) does not take keyboard focus.
    for (auto* label : { ampLabel.get(), panLabel.get(), nameLabel.get() })
        label->toBack();

    for (auto* control : std::initializer_list<juce::Component*> { levelKnob.get(), panKnob.get(), soloButton.get(), muteButton.get() })
        control->toFront (false);

    // The bottom 10 pixels are kept apart and the rest is split into three equal rows. For a strip
    // 180 high, the rows are 56 high at offsets 0, 56 and 112, which leaves 2 pixels unused.
    const auto bottomRow = area.withTop (area.getBottom() - 10);
    const auto main = area.withTrimmedBottom (10);
    const auto rowHeight = main.getHeight() / 3;
    const auto firstRow = main.withHeight (rowHeight);
    const auto secondRow = firstRow.translated (0, rowHeight);
    const auto thirdRow = secondRow.translated (0, rowHeight);
    const auto leftHalf = thirdRow.withWidth (thirdRow.getWidth() / 2);
    const auto rightHalf = leftHalf.translated (leftHalf.getWidth(), 0);

    levelKnob->setBounds (firstRow.withSizeKeepingCentre (30, 30));
    // Each caption takes the last 16 pixels of its knob's row.
    ampLabel->setBounds (firstRow.withTop (firstRow.getBottom() - 16));
    panKnob->setBounds (secondRow.withSizeKeepingCentre (30, 30));
    panLabel->setBounds (secondRow.withTop (secondRow.getBottom() - 16));
    muteButton->setBounds (leftHalf.withSizeKeepingCentre (16, 16));
    soloButton->setBounds (rightHalf.withSizeKeepingCentre (16, 16));
    partButton->setBounds (area);
    // The name box is bottomRow moved up 10 and extended 18 higher, then trimmed by 2 on the right
    // and the bottom. That leaves it 16 high, from 28 to 12 pixels above the strip's bottom.
    nameLabel->setBounds (bottomRow.translated (0, -10).withTop (bottomRow.getY() - 18).withTrimmedRight (2).withTrimmedBottom (2));
}
