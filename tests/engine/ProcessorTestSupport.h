#pragma once

#include "engine/dsp/TessaronSynthVoice.h"
#include "engine/processor/TessaronAudioProcessor.h"

// Small helpers for tests that drive the processor's audio path directly.
namespace ProcessorTestSupport
{
// Sets a parameter by identifier to a value in its own units.
inline void setParameter (TessaronAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline void setPartParameter (TessaronAudioProcessor& processor, const juce::String& baseID, int part, float value)
{
    setParameter (processor, getPartParameterID (baseID, part), value);
}

inline TessaronSynthVoice& voiceAt (TessaronAudioProcessor& processor, int index)
{
    return *dynamic_cast<TessaronSynthVoice*> (processor.synth.getVoice (index));
}

// Gives every voice a known random sequence, so that renders are exact.
inline void seedVoices (TessaronAudioProcessor& processor, juce::int64 seed)
{
    for (int index = 0; index < processor.synth.getNumVoices(); ++index)
        voiceAt (processor, index).random.setSeed (seed + index);
}

inline juce::MidiBuffer notes (std::initializer_list<std::pair<int, int>> noteAndPosition, float velocity = 0.8f)
{
    juce::MidiBuffer midi;

    for (const auto& [note, position] : noteAndPosition)
        midi.addEvent (juce::MidiMessage::noteOn (1, note, velocity), position);

    return midi;
}

inline bool channelIsSilent (const juce::AudioBuffer<float>& buffer, int channel, int start = 0, int numSamples = -1)
{
    if (numSamples < 0)
        numSamples = buffer.getNumSamples() - start;

    return buffer.getMagnitude (channel, start, numSamples) == 0.0f;
}
} // namespace ProcessorTestSupport
