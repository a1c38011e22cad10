#pragma once

#include "vorn/kit/ParameterControlFactories.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// One part's strip in the mixer: level and pan knobs, solo and mute switches
// (invisible: the editor paints their icons beneath them), an invisible
// button over the whole strip that selects the part, and three captions.
// The editor adds the controls, binds them and listens to them.
struct ChannelStrip
{
    ChannelStrip();
    ~ChannelStrip();

    // Gives the knobs, captions and on-icons the part's colour.
    void setColour (juce::Colour colour);

    // Places the controls inside the strip's rectangle (editor coordinates).
    void layout (juce::Rectangle<int> area);

    std::unique_ptr<vorn::VornKnob> levelKnob;
    std::unique_ptr<vorn::VornKnob> panKnob;
    std::unique_ptr<vorn::VornButton> soloButton;
    std::unique_ptr<vorn::VornButton> muteButton;
    std::unique_ptr<juce::TextButton> partButton;
    std::unique_ptr<juce::Label> ampLabel;
    std::unique_ptr<juce::Label> panLabel;
    std::unique_ptr<juce::Label> nameLabel;
    std::unique_ptr<juce::Drawable> muteOffIcon;
    std::unique_ptr<juce::Drawable> muteOnIcon;
    std::unique_ptr<juce::Drawable> soloOffIcon;
    std::unique_ptr<juce::Drawable> soloOnIcon;

    JUCE_DECLARE_NON_COPYABLE (ChannelStrip)
};
