#pragma once

#include "editor/RandomRangeSliders.h"
#include "vorn/kit/FilterModeDisplay.h"
#include "vorn/kit/VornButton.h"

// The five framed sections of a part's sound panel. Each record creates and
// owns its controls, coloured from the part colour and the section's accent;
// the panel adds them, binds them to the part's parameters and places them.

struct OscSection
{
    explicit OscSection (const juce::Colour& partColour);

    const juce::Colour accentColour;
    const juce::Colour controlColour;
    std::unique_ptr<vorn::VornKnob> carrierKnob, modulatorKnob, fmDepthKnob, feedbackKnob;
    OscRandomRangeSliders rangeSliders;
    std::unique_ptr<juce::Label> carrierCaption, modulatorCaption, fmDepthCaption, feedbackCaption;
};

struct FilterSection
{
    explicit FilterSection (const juce::Colour& partColour);

    const juce::Colour accentColour;
    const juce::Colour controlColour;
    std::unique_ptr<vorn::VornKnob> cutoffKnob, resonanceKnob;
    vorn::FilterModeDisplay modeDisplay;
    // Invisible, over the mode display: a vertical drag on the display steps
    // the filter mode.
    std::unique_ptr<vorn::VornKnob> modeKnob;
    std::unique_ptr<vorn::VornKnob> modDepthKnob;
    FilterRandomRangeSliders rangeSliders;
    std::unique_ptr<juce::Label> cutoffCaption, resonanceCaption, modDepthCaption;
};

struct AmpEnvSection
{
    explicit AmpEnvSection (const juce::Colour& partColour);

    const juce::Colour accentColour;
    const juce::Colour controlColour;
    std::unique_ptr<vorn::VornKnob> attackKnob, releaseKnob, attackCurveKnob, releaseCurveKnob;
    AmpEnvRandomRangeSliders rangeSliders;
    std::unique_ptr<juce::Label> attackCaption, releaseCaption, attackCurveCaption, releaseCurveCaption;
};

struct PitchEnvSection
{
    explicit PitchEnvSection (const juce::Colour& partColour);

    const juce::Colour accentColour;
    const juce::Colour controlColour;
    std::unique_ptr<vorn::VornKnob> releaseKnob, releaseCurveKnob, depthKnob;
    std::unique_ptr<vorn::VornButton> loopSwitch;
    PitchEnvRandomRangeSliders rangeSliders;
    std::unique_ptr<juce::Label> releaseCaption, releaseCurveCaption, depthCaption;
};

// Drive, trigger probability, random velocity and velocity tracking, and the
// part's random amount with its randomise button.
struct OutSection
{
    explicit OutSection (const juce::Colour& partColour);

    // Colours the random icons and the amount in the part colour and makes
    // the randomise button.
    void setPartColour (const juce::Colour& partColour);

    const juce::Colour accentColour;
    const juce::Colour amountColour;
    const juce::Colour controlColour;
    std::unique_ptr<juce::Drawable> randomIconDim, randomIconFull;
    std::unique_ptr<vorn::VornKnob> triggerProbabilityKnob, velocityRandomKnob, driveKnob;
    std::unique_ptr<vorn::VornButton> trackSwitch;
    // The part's random amount, 0..1: a value of the panel, not a parameter.
    juce::Slider amountSlider;
    std::unique_ptr<juce::Label> randomCaption, driveCaption, triggerProbabilityCaption, velocityCaption;
    std::unique_ptr<juce::Label> amountDisplay;
    std::unique_ptr<juce::DrawableButton> randomiseButton;
};
