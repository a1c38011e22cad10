/*
 * Builds the controls of the window's fixed sections. Small helpers create icons, arrow and save
 * buttons and labels from the embedded SVG resources and the palette, and each record's
 * constructor fills its members through them in its initialiser list. Members initialise in
 * declaration order, so textColour and fontHeight, declared ahead of the controls, are set before
 * the controls that read them; moving them below the controls would hand those controls an unset
 * value. The records only create and style their controls, and their destructors are defaulted.
 */
#include "editor/EditorSections.h"

#include "vorn/kit/ControlFactories.h"
#include "vorn/kit/Palette.h"

#include <TessaronResources.h>

namespace
{
// Both arrow states go through here, so the normal and pressed images get the same colour
// arguments.
std::unique_ptr<juce::Drawable> parseHighlightedImage (const char* svgData, int svgSize)
{
    return vorn::createIcon (svgData, svgSize, juce::Colours::white, vorn::palette::highlight);
}

// An arrow button: the image fills it, and it does not stay on when clicked.
std::unique_ptr<juce::DrawableButton> makeArrowButton (const char* image, int imageSize, const char* pressedImage, int pressedImageSize)
{
    const auto normal = parseHighlightedImage (image, imageSize);
    const auto pressed = parseHighlightedImage (pressedImage, pressedImageSize);
    auto button = vorn::createDrawableButton (*normal, *pressed);
    button->setButtonStyle (juce::DrawableButton::ImageStretched);
    button->setClickingTogglesState (false);
    return button;
}

std::unique_ptr<juce::DrawableButton> makeSaveButton()
{
    // One drawable is passed for both the normal and the pressed image, so the save button does
    // not change its look when pressed.
    const auto disk = vorn::createIcon (TessaronResources::save_icon_svg, TessaronResources::save_icon_svgSize);
    return vorn::createDrawableButton (*disk, *disk);
}

std::unique_ptr<juce::Label> makeSectionCaption (const juce::String& text, float fontHeight)
{
    auto label = vorn::createSmallLabel (text);
    // The caption background is the control background at half brightness, so the captions sit
    // darker than the controls.
    label->setColour (juce::Label::backgroundColourId, vorn::palette::controlBackground.withMultipliedBrightness (0.5f));
    // The height comes in as an argument so that all four captions share the fontHeight of 13 set
    // in SideSectionLabels.
    label->setFont (label->getFont().withHeight (fontHeight));
    return label;
}

std::unique_ptr<juce::Label> makeColouredLabel (const juce::String& text, juce::Colour colour)
{
    auto label = vorn::createSmallLabel (text);
    // Only the text colour is set; everything else comes from the small-label factory.
    label->setColour (juce::Label::textColourId, colour);
    return label;
}
} // namespace

//==============================================================================
EditorTopBar::EditorTopBar()
    : textColour (vorn::palette::lightText),
      triggerButton (vorn::createTextButton ("TRIGGER", textColour)),
      controlsButton (vorn::createTextButton ("CONTROLS", textColour)),
      presetsButton (vorn::createTextButton ("PRESETS", textColour)),
      copyButton (vorn::createTextButton ("COPY", textColour)),
      pasteButton (vorn::createTextButton ("PASTE", textColour)),
      clearMutesButton (vorn::createTextButton ("MUTE", textColour)),
      clearSolosButton (vorn::createTextButton ("SOLO", textColour)),
      routingButton (vorn::createTextButton ("MAIN", textColour))
{
}

EditorTopBar::~EditorTopBar() = default;

//==============================================================================
SideSectionLabels::SideSectionLabels()
    : fontHeight (13.0f),
      randomLabel (makeSectionCaption ("RANDOM", fontHeight)),
      partLabel (makeSectionCaption ("PART", fontHeight)),
      clearLabel (makeSectionCaption ("CLEAR", fontHeight)),
      routingLabel (makeSectionCaption ("ROUTING", fontHeight))
{
}

SideSectionLabels::~SideSectionLabels() = default;

//==============================================================================
OutAmpSection::OutAmpSection()
    : textColour (vorn::palette::lightText),
      captionLabel (makeColouredLabel ("OUT AMP", textColour)),
      valueLabel (makeColouredLabel ({}, textColour)),
      knob (vorn::createKnob (textColour))
{
}

OutAmpSection::~OutAmpSection() = default;

//==============================================================================
PresetBar::PresetBar()
    : textColour (vorn::palette::lightText),
      nameButton (vorn::createTextButton ({}, textColour)),
      prevButton (makeArrowButton (TessaronResources::arrow_left_svg, TessaronResources::arrow_left_svgSize,
                                   TessaronResources::arrow_left_pressed_svg, TessaronResources::arrow_left_pressed_svgSize)),
      nextButton (makeArrowButton (TessaronResources::arrow_right_svg, TessaronResources::arrow_right_svgSize,
                                   TessaronResources::arrow_right_pressed_svg, TessaronResources::arrow_right_pressed_svgSize)),
      saveButton (makeSaveButton()),
      nameLabel (makeColouredLabel ({}, vorn::palette::controlBackground))
{
    // At alpha 0 the name button draws nothing; nameLabel shows the preset name beneath it, while
    // the button still takes the clicks that open the list.
    nameButton->setAlpha (0.0f);
    // A height of 16, above the 13 used by the section captions.
    nameLabel->setFont (nameLabel->getFont().withHeight (16.0f));
}

PresetBar::~PresetBar() = default;

//==============================================================================
HeaderLogos::HeaderLogos()
    : productLogo (TessaronResources::product_logo_svg, (size_t) TessaronResources::product_logo_svgSize),
      makerLogo (TessaronResources::maker_logo_svg, (size_t) TessaronResources::maker_logo_svgSize)
{
}

HeaderLogos::~HeaderLogos() = default;
