#pragma once

#include "editor/SoundPanelStyle.h"
#include "vorn/kit/Palette.h"
#include "vorn/kit/VornKnob.h"

#include <array>
#include <memory>

// Turns a knob into a small horizontal random-range slider, drawn by the
// given look with its bar in the given colour.
void styleRandomRangeSlider (vorn::VornKnob* slider, const juce::Colour& colour, juce::LookAndFeel* look);

// The random-range sliders of one section: one slider under each knob whose
// parameter has a random-range companion, in the section's control colour.
template <size_t numSliders>
struct RandomRangeSliders
{
    RandomRangeSliders (const juce::Colour& partColour, const juce::Colour& accent);

    // Restyles every slider as a horizontal range slider drawn by the look.
    void setStyle (juce::LookAndFeel* look);

    const juce::Colour accentColour;
    const juce::Colour controlColour;
    std::array<std::unique_ptr<vorn::VornKnob>, numSliders> sliders;
};

// Carrier_Freq, Modulator_Freq, FM_Depth, Oscillator_Feedback.
struct OscRandomRangeSliders : RandomRangeSliders<4>
{
    explicit OscRandomRangeSliders (const juce::Colour& partColour)
        : RandomRangeSliders (partColour, vorn::palette::oscAccent) {}
};

// Cutoff, Resonance, Filter_Mod_Depth.
struct FilterRandomRangeSliders : RandomRangeSliders<3>
{
    explicit FilterRandomRangeSliders (const juce::Colour& partColour)
        : RandomRangeSliders (partColour, vorn::palette::filterAccent) {}
};

// Amp_Env_Attack, Amp_Env_Release, Amp_Env_Attack_Curve, Amp_Env_Release_Curve.
struct AmpEnvRandomRangeSliders : RandomRangeSliders<4>
{
    explicit AmpEnvRandomRangeSliders (const juce::Colour& partColour)
        : RandomRangeSliders (partColour, vorn::palette::ampEnvAccent) {}
};

// Pitch_Env_Release, Pitch_Env_Release_Curve, Pitch_Env_Depth.
struct PitchEnvRandomRangeSliders : RandomRangeSliders<3>
{
    explicit PitchEnvRandomRangeSliders (const juce::Colour& partColour)
        : RandomRangeSliders (partColour, vorn::palette::pitchEnvAccent) {}
};

extern template struct RandomRangeSliders<3>;
extern template struct RandomRangeSliders<4>;
