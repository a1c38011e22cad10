/*
 * Constructs the five section records of a part's sound panel. Each constructor derives its
 * section's control colour from the part colour and the section's accent, then makes its controls
 * and captions in that colour. This relies on controlColour being declared before those controls,
 * since members are initialised in declaration order. OutSection also sets up its amount slider
 * and random icons, and has no randomiseButton until setPartColour runs.
 */
#include "editor/SoundPanelSections.h"

#include "TessaronResources.h"
#include "vorn/kit/ControlFactories.h"
#include "vorn/kit/ParameterControlFactories.h"

using SoundPanelStyle::createCaption;
using SoundPanelStyle::getControlColour;

// rangeSliders compute their own control colour from the part colour and the same oscillator
// accent, so they match these knobs; likewise in every other section with range sliders.
OscSection::OscSection (const juce::Colour& partColour)
    : accentColour (vorn::palette::oscAccent),
      controlColour (getControlColour (partColour, accentColour)),
      carrierKnob (vorn::createKnob (controlColour)),
      modulatorKnob (vorn::createKnob (controlColour)),
      fmDepthKnob (vorn::createKnob (controlColour)),
      feedbackKnob (vorn::createKnob (controlColour)),
      rangeSliders (partColour),
      carrierCaption (createCaption ("CARRIER", controlColour)),
      modulatorCaption (createCaption ("MOD", controlColour)),
      fmDepthCaption (createCaption ("FM", controlColour)),
      feedbackCaption (createCaption ("FEED", controlColour))
{
}

// Only three captions: the filter mode is shown by modeDisplay, not captioned.
FilterSection::FilterSection (const juce::Colour& partColour)
    : accentColour (vorn::palette::filterAccent),
      controlColour (getControlColour (partColour, accentColour)),
      cutoffKnob (vorn::createKnob (controlColour)),
      resonanceKnob (vorn::createKnob (controlColour)),
      modeKnob (vorn::createKnob (controlColour)),
      modDepthKnob (vorn::createKnob (controlColour)),
      rangeSliders (partColour),
      cutoffCaption (createCaption ("CUT", controlColour)),
      resonanceCaption (createCaption ("RES", controlColour)),
      modDepthCaption (createCaption ("A < ENV > P", controlColour))
{
    // Alpha zero leaves the knob in place for the mouse, so it still takes drags over the mode
    // display, which shows through it.
    modeKnob->setAlpha (0.0f);
}

AmpEnvSection::AmpEnvSection (const juce::Colour& partColour)
    : accentColour (vorn::palette::ampEnvAccent),
      controlColour (getControlColour (partColour, accentColour)),
      attackKnob (vorn::createKnob (controlColour)),
      releaseKnob (vorn::createKnob (controlColour)),
      attackCurveKnob (vorn::createKnob (controlColour)),
      releaseCurveKnob (vorn::createKnob (controlColour)),
      rangeSliders (partColour),
      attackCaption (createCaption ("ATT", controlColour)),
      releaseCaption (createCaption ("REL", controlColour)),
      attackCurveCaption (createCaption ("ATT SNAP", controlColour)),
      releaseCurveCaption (createCaption ("REL SNAP", controlColour))
{
}

// The range sliders here cover the three knobs; the loop switch has none.
PitchEnvSection::PitchEnvSection (const juce::Colour& partColour)
    : accentColour (vorn::palette::pitchEnvAccent),
      controlColour (getControlColour (partColour, accentColour)),
      releaseKnob (vorn::createKnob (controlColour)),
      releaseCurveKnob (vorn::createKnob (controlColour)),
      depthKnob (vorn::createKnob (controlColour)),
      loopSwitch (vorn::createButton ("LOOP", controlColour)),
      rangeSliders (partColour),
      releaseCaption (createCaption ("REL", controlColour)),
      releaseCurveCaption (createCaption ("SNAP", controlColour)),
      depthCaption (createCaption ("DEPTH", controlColour))
{
}

// This section has no range sliders, and its amount colour is the random accent whatever the part
// colour.
OutSection::OutSection (const juce::Colour& partColour)
    : accentColour (vorn::palette::outAccent),
      amountColour (vorn::palette::randomAccent),
      controlColour (getControlColour (partColour, accentColour)),
      triggerProbabilityKnob (vorn::createKnob (controlColour)),
      velocityRandomKnob (vorn::createKnob (controlColour)),
      driveKnob (vorn::createKnob (controlColour)),
      trackSwitch (vorn::createButton ("TRACK", controlColour)),
      randomCaption (createCaption ("RANDOM", controlColour)),
      driveCaption (createCaption ("DRIVE", controlColour)),
      triggerProbabilityCaption (createCaption ("TRIG PROB", controlColour)),
      velocityCaption (createCaption ("VELOCITY", controlColour)),
      amountDisplay (vorn::createSmallLabel ({}))
{
    // A first colour only: setPartColour replaces it with the part colour at 80% brightness.
    amountDisplay->setColour (juce::Label::textColourId, controlColour);

    amountSlider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    // Steps of 0.001 snap the amount to thousandths, so a drag to 0.12345 stores 0.123.
    amountSlider.setRange (0.0, 1.0, 0.001);
    amountSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The background colour is fully transparent, so the slider's background is not seen.
    amountSlider.setColour (juce::Slider::backgroundColourId, vorn::palette::controlBackground.withAlpha (0.0f));
    amountSlider.setColour (juce::Slider::rotarySliderFillColourId, amountColour);
    // Clicking or dragging it does not take the keyboard focus.
    amountSlider.setWantsKeyboardFocus (false);

    for (auto* label : { randomCaption.get(), driveCaption.get(), triggerProbabilityCaption.get(), velocityCaption.get(), amountDisplay.get() })
        label->setFont (juce::Font (12.0f));

    randomIconDim = vorn::createIcon (TessaronResources::random_icon_svg, TessaronResources::random_icon_svgSize);
    randomIconFull = vorn::createIcon (TessaronResources::random_icon_svg, TessaronResources::random_icon_svgSize);
}

void OutSection::setPartColour (const juce::Colour& partColour)
{
    randomIconDim->replaceColour (juce::Colours::white, partColour.withMultipliedBrightness (0.8f));
    randomIconFull->replaceColour (juce::Colours::white, partColour);

    // The button is made on the first call only; later calls just recolour the icons and the
    // amount text.
    if (randomiseButton == nullptr)
    {
        randomiseButton = vorn::createDrawableButton (*randomIconDim, *randomIconFull);
        randomiseButton->setClickingTogglesState (false);
    }

    amountDisplay->setColour (juce::Label::textColourId, partColour.withMultipliedBrightness (0.8f));
}
