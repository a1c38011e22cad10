// The records of the window outside the part panels (channel strips, button
// bar, captions, output field, preset bar): their texts, fonts and colours.

#include "editor/ChannelStrip.h"
#include "editor/EditorSections.h"
#include "tests/ThemeColours.h"
#include "tests/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using UiTestSupport::coloursOf;

// An arbitrary part colour given to the strip; the expected caption colour is derived from it, and
// the mute and solo on-icons are later checked against it.
const juce::Colour partColour { 0xffe08970 };
// Only the alpha is zeroed, and every check compares packed ARGB, so a transparent background
// still has to carry the control background's RGB to match.
const juce::Colour clear = theme::controlBackground.withAlpha (0.0f);

// Wraps one colour as a one-element set of ARGB values, so a drawable painted in exactly that
// colour compares equal with what coloursOf reports, and any second colour fails.
std::set<juce::uint32> only (juce::Colour colour) { return { colour.getARGB() }; }

TEST (EditorRecords, LabelsHaveTheirTextsFontsAndColours)
{
    // Left non-const because setColour must run before the table is built; the strip captions'
    // expected colour depends on it.
    ChannelStrip strip;
    strip.setColour (partColour);
    const SideSectionLabels side;
    const OutAmpSection outAmp;
    const PresetBar presetBar;

    // Strip captions are expected at 80% of the part colour's brightness.
    const auto stripText = partColour.withMultipliedBrightness (0.8f);
    // The side labels' background is the control background at half brightness.
    const auto panelShade = theme::controlBackground.withMultipliedBrightness (0.5f);
    const auto centred = juce::Justification::centred;
    const auto centredBottom = juce::Justification::centredBottom;

    // One row per label, each checked against every property in the loop below.
    const struct
    {
        juce::Label* label;
        juce::String text;
        float fontHeight;
        juce::Colour textColour, background;
        juce::Justification justification;
    } cases[] = {
        { strip.ampLabel.get(), "AMP", 10.0f, stripText, clear, centredBottom },
        { strip.panLabel.get(), "PAN", 10.0f, stripText, clear, centredBottom },
        { strip.nameLabel.get(), {}, 12.0f, stripText, clear, centred },
        { side.randomLabel.get(), "RANDOM", 13.0f, theme::lightText, panelShade, centred },
        { side.partLabel.get(), "PART", 13.0f, theme::lightText, panelShade, centred },
        { side.clearLabel.get(), "CLEAR", 13.0f, theme::lightText, panelShade, centred },
        { side.routingLabel.get(), "ROUTING", 13.0f, theme::lightText, panelShade, centred },
        { outAmp.captionLabel.get(), "OUT AMP", 10.0f, theme::lightText, clear, centred },
        { outAmp.valueLabel.get(), {}, 10.0f, theme::lightText, clear, centred },
        { presetBar.nameLabel.get(), {}, 16.0f, theme::controlBackground, clear, centred },
    };

    for (const auto& c : cases)
    {
        // The failure message joins text and height because three rows have empty text; their
        // heights (12, 10 and 16) still tell them apart.
        const auto what = "label '" + c.text + "' at height " + juce::String (c.fontHeight);
        EXPECT_EQ (c.label->getText(), c.text) << what;
        EXPECT_FLOAT_EQ (c.label->getFont().getHeight(), c.fontHeight) << what;
        // No label in the table uses a bold font.
        EXPECT_FALSE (c.label->getFont().isBold()) << what;
        EXPECT_EQ (c.label->findColour (juce::Label::textColourId).getARGB(), c.textColour.getARGB()) << what;
        EXPECT_EQ (c.label->findColour (juce::Label::backgroundColourId).getARGB(), c.background.getARGB()) << what;
        EXPECT_EQ (c.label->getJustificationType(), c.justification) << what;
        // None of the labels can be edited by the user.
        EXPECT_FALSE (c.label->isEditable()) << what;
    }

    // The strips' captions and knobs are drawn from cached images.
    for (juce::Component* cached : { (juce::Component*) strip.ampLabel.get(), (juce::Component*) strip.panLabel.get(), (juce::Component*) strip.nameLabel.get(),
                                     (juce::Component*) strip.levelKnob.get(), (juce::Component*) strip.panKnob.get() })
        EXPECT_NE (cached->getCachedComponentImage(), nullptr);
}

TEST (EditorRecords, ButtonsHaveTheirTextsAndColours)
{
    const EditorTopBar bar;
    const ChannelStrip strip;
    const PresetBar presetBar;

    // The part button and the preset name button are expected to have empty text.
    const std::pair<juce::Button*, juce::String> cases[] = {
        { bar.triggerButton.get(), "TRIGGER" },
        { bar.controlsButton.get(), "CONTROLS" },
        { bar.presetsButton.get(), "PRESETS" },
        { bar.copyButton.get(), "COPY" },
        { bar.pasteButton.get(), "PASTE" },
        { bar.clearMutesButton.get(), "MUTE" },
        { bar.clearSolosButton.get(), "SOLO" },
        { bar.routingButton.get(), "MAIN" },
        { strip.partButton.get(), {} },
        { presetBar.nameButton.get(), {} },
    };

    for (const auto& [button, text] : cases)
    {
        EXPECT_EQ (button->getButtonText(), text);
        // On and off colours are expected to be the same, so a button's look does not depend on
        // its toggle state.
        EXPECT_EQ (button->findColour (juce::TextButton::textColourOffId).getARGB(), theme::lightText.getARGB()) << text;
        EXPECT_EQ (button->findColour (juce::TextButton::textColourOnId).getARGB(), theme::lightText.getARGB()) << text;
        EXPECT_EQ (button->findColour (juce::TextButton::buttonColourId).getARGB(), theme::controlBackground.getARGB()) << text;
        EXPECT_EQ (button->findColour (juce::TextButton::buttonOnColourId).getARGB(), theme::controlBackground.getARGB()) << text;
        // Clicking never toggles state, and the buttons never take keyboard focus.
        EXPECT_FALSE (button->getClickingTogglesState()) << text;
        EXPECT_FALSE (button->getWantsKeyboardFocus()) << text;
    }

    // The strips' switches, the part-select area and the preset name button
    // are invisible; what shows there is painted beneath them.
    EXPECT_EQ (strip.soloButton->getButtonText(), "S");
    // These two have text, yet the loop below requires their alpha to be exactly zero.
    EXPECT_EQ (strip.muteButton->getButtonText(), "M");

    // Alpha must be exactly 0.0f; a nearly transparent button fails.
    for (const juce::Component* invisible : { (juce::Component*) strip.soloButton.get(), (juce::Component*) strip.muteButton.get(),
                                              (juce::Component*) strip.partButton.get(), (juce::Component*) presetBar.nameButton.get() })
        EXPECT_EQ (invisible->getAlpha(), 0.0f);
}

TEST (EditorRecords, KnobsAndIconsTakeTheirColours)
{
    // Before any setColour call, the knob fill is the theme's light text colour.
    ChannelStrip strip;
    EXPECT_EQ (strip.levelKnob->findColour (juce::Slider::rotarySliderFillColourId).getARGB(), theme::lightText.getARGB());

    strip.setColour (partColour);
    strip.setColour (juce::Colours::red); // the on-icons keep the first colour

    // Only the later colour reaches the knobs. Here whole Colour objects are compared rather than
    // ARGB values.
    EXPECT_EQ (strip.levelKnob->findColour (juce::Slider::rotarySliderFillColourId), juce::Colours::red);
    EXPECT_EQ (strip.panKnob->findColour (juce::Slider::rotarySliderFillColourId), juce::Colours::red);
    // The off-icons stay in the frame colour whatever part colour is set.
    EXPECT_EQ (coloursOf (*strip.muteOffIcon), only (theme::frame));
    EXPECT_EQ (coloursOf (*strip.soloOffIcon), only (theme::frame));
    EXPECT_EQ (coloursOf (*strip.muteOnIcon), only (partColour));
    EXPECT_EQ (coloursOf (*strip.soloOnIcon), only (partColour));

    // The output amp knob has no part colour and keeps the light text fill.
    const OutAmpSection outAmp;
    EXPECT_EQ (outAmp.knob->findColour (juce::Slider::rotarySliderFillColourId).getARGB(), theme::lightText.getARGB());

    // The preset bar's arrows and disk in the highlight colour; the arrows
    // fill their buttons and spring back.
    const PresetBar presetBar;

    // Both arrows share every check: normal and down images in the highlight colour only, a
    // stretched style, and no toggling.
    for (auto* arrow : { presetBar.prevButton.get(), presetBar.nextButton.get() })
    {
        EXPECT_EQ (coloursOf (*arrow->getNormalImage()), only (theme::highlight));
        EXPECT_EQ (coloursOf (*arrow->getDownImage()), only (theme::highlight));
        EXPECT_EQ (arrow->getStyle(), juce::DrawableButton::ImageStretched);
        EXPECT_FALSE (arrow->getClickingTogglesState());
    }

    EXPECT_EQ (coloursOf (*presetBar.saveButton->getNormalImage()), only (theme::highlight));
    // The save button is fitted, not stretched like the arrows, and only its normal image is
    // checked.
    EXPECT_EQ (presetBar.saveButton->getStyle(), juce::DrawableButton::ImageFitted);
}
} // namespace
