/*
 * Builds the bar's controls in two steps. The constructor makes the name button, the label and two
 * uncoloured copies of the random icon. setPartColour colours those copies, makes the random
 * button from them on its first call only, and makes new save, previous and next buttons on every
 * call. No icon button exists before setPartColour has run.
 */
#include "editor/SoundBrowserBar.h"

#include "TessaronResources.h"
#include "vorn/kit/ControlFactories.h"
#include "vorn/kit/Palette.h"

using vorn::createIcon;

SoundBrowserBar::SoundBrowserBar()
    : accentColour (vorn::palette::randomAccent),
      nameButton (vorn::createTextButton ({}, accentColour)),
      nameLabel (vorn::createSmallLabel ({}))
{
    nameLabel->setColour (juce::Label::textColourId, vorn::palette::lightText);
    nameLabel->setColour (juce::Label::backgroundColourId, juce::Colours::black);
    nameLabel->setFont (juce::Font (14.0f));
    nameLabel->setJustificationType (juce::Justification::centredLeft);

    // Two copies are parsed because each is recoloured differently below.
    randomIconDim = createIcon (TessaronResources::random_icon_svg, TessaronResources::random_icon_svgSize);
    randomIconFull = createIcon (TessaronResources::random_icon_svg, TessaronResources::random_icon_svgSize);
}

void SoundBrowserBar::setPartColour (const juce::Colour& partColour)
{
    using namespace TessaronResources;
    const auto white = juce::Colours::white;

    // The dim icon takes the part colour at 80% brightness, the full one the part colour itself.
    randomIconDim->replaceColour (white, partColour.withMultipliedBrightness (0.8f));
    randomIconFull->replaceColour (white, partColour);

    if (randomButton == nullptr)
    {
        randomButton = vorn::createDrawableButton (*randomIconDim, *randomIconFull);
        randomButton->setClickingTogglesState (false);
    }

    // The buttons copy their images, so the icons made here go with this call.
    const auto saveIcon = createIcon (save_icon_svg, save_icon_svgSize, vorn::palette::highlight, partColour);
    // Assigning destroys the buttons of an earlier call, so whatever added or bound them must do
    // so again.
    saveButton = vorn::createDrawableButton (*saveIcon, *saveIcon);

    const auto previousIcon = createIcon (arrow_left_svg, arrow_left_svgSize, white, partColour);
    const auto previousPressedIcon = createIcon (arrow_left_pressed_svg, arrow_left_pressed_svgSize, white, partColour);
    previousButton = vorn::createDrawableButton (*previousIcon, *previousPressedIcon);

    const auto nextIcon = createIcon (arrow_right_svg, arrow_right_svgSize, white, partColour);
    const auto nextPressedIcon = createIcon (arrow_right_pressed_svg, arrow_right_pressed_svgSize, white, partColour);
    nextButton = vorn::createDrawableButton (*nextIcon, *nextPressedIcon);

    previousButton->setClickingTogglesState (false);
    nextButton->setClickingTogglesState (false);
}
