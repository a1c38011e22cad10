#pragma once

#include "vorn/kit/LogoComponent.h"
#include "vorn/kit/ParameterControlFactories.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The controls of the window outside the part panels and the strips. Each
// record creates and colours its controls; the editor adds them, binds them
// and acts on their clicks.

// The eight text buttons of the bar under the mixer.
struct EditorTopBar
{
    EditorTopBar();
    ~EditorTopBar();

    juce::Colour textColour;
    std::unique_ptr<juce::TextButton> triggerButton;
    std::unique_ptr<juce::TextButton> controlsButton;
    std::unique_ptr<juce::TextButton> presetsButton;
    std::unique_ptr<juce::TextButton> copyButton;
    std::unique_ptr<juce::TextButton> pasteButton;
    std::unique_ptr<juce::TextButton> clearMutesButton;
    std::unique_ptr<juce::TextButton> clearSolosButton;
    std::unique_ptr<juce::TextButton> routingButton; // shows "MAIN" or "MULTI"

    JUCE_DECLARE_NON_COPYABLE (EditorTopBar)
};

// The captions under the bar's four groups of buttons.
struct SideSectionLabels
{
    SideSectionLabels();
    ~SideSectionLabels();

    float fontHeight;
    std::unique_ptr<juce::Label> randomLabel;
    std::unique_ptr<juce::Label> partLabel;
    std::unique_ptr<juce::Label> clearLabel;
    std::unique_ptr<juce::Label> routingLabel;

    JUCE_DECLARE_NON_COPYABLE (SideSectionLabels)
};

// The output amplitude field: its caption, its value text and an invisible
// knob over the text that dragging turns.
struct OutAmpSection
{
    OutAmpSection();
    ~OutAmpSection();

    juce::Colour textColour;
    std::unique_ptr<juce::Label> captionLabel;
    std::unique_ptr<juce::Label> valueLabel;
    std::unique_ptr<vorn::VornKnob> knob;

    JUCE_DECLARE_NON_COPYABLE (OutAmpSection)
};

// The preset name on its field, with an invisible button over it that opens
// the preset list, the previous and next arrows, and the save button.
struct PresetBar
{
    PresetBar();
    ~PresetBar();

    juce::Colour textColour;
    std::unique_ptr<juce::TextButton> nameButton;
    std::unique_ptr<juce::DrawableButton> prevButton;
    std::unique_ptr<juce::DrawableButton> nextButton;
    std::unique_ptr<juce::DrawableButton> saveButton;
    std::unique_ptr<juce::Label> nameLabel;

    JUCE_DECLARE_NON_COPYABLE (PresetBar)
};

// The product logo and the maker's lettering at the bottom of the window.
struct HeaderLogos
{
    HeaderLogos();
    ~HeaderLogos();

    vorn::LogoComponent productLogo;
    vorn::LogoComponent makerLogo;

    JUCE_DECLARE_NON_COPYABLE (HeaderLogos)
};
