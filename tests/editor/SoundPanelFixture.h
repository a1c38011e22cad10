/*
 * Builds a processor and one part's panel the way the editor window does, with helpers that read
 * and set parameters by normalised value. Members are declared in build order: processor, colour
 * and looks, then the MIDI-learn manager on the processor's CC mapper, then the panel that uses
 * them all, which is destroyed first.
 */
#pragma once

#include "editor/SynthEngineComponent.h"
#include "vorn/core/CCMapper.h"

#include <memory>

// A processor, the editor's looks and MIDI-learn manager, and one part's sound
// panel built on them, as the editor window builds it.
struct SoundPanelFixture
{
    explicit SoundPanelFixture (int part = 0, juce::Colour colour = juce::Colour (0xffe0484f))
        : partColour (colour)
    {
        makePanel (part);
    }

    void makePanel (int part)
    {
        // The old panel is destroyed before the new one is built, so its destructor runs first.
        panel.reset();
        panel = std::make_unique<SynthEngineComponent> (processor, part, partColour, &midiLearn, &bipolarLook, &transparentLook);
    }

    juce::String id (const juce::String& baseID, int part = 0) const { return getPartParameterID (baseID, part); }

    float normalised (const juce::String& parameterID) { return processor.parameters.getParameter (parameterID)->getValue(); }

    void setNormalised (const juce::String& parameterID, float value)
    {
        processor.parameters.getParameter (parameterID)->setValueNotifyingHost (value);
    }

    TessaronAudioProcessor processor;
    const juce::Colour partColour;
    float uiScale = 1.0f;
    vorn::ZKBipolarLook bipolarLook { &uiScale };
    vorn::ZKTransparentLook transparentLook;
    vorn::CCMapperUIManager midiLearn { &processor.ccMapper };
    std::unique_ptr<SynthEngineComponent> panel;
};
