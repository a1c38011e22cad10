#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The framework's polyphonic synthesiser with a voice-stealing search that
// allocates nothing. The framework's own search rebuilds its list of
// candidate voices on the heap at every steal, which must not happen on the
// audio thread; this one makes the same choice from a list on the stack.
class TessaronSynthesiser : public juce::Synthesiser
{
protected:
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int midiChannel, int midiNoteNumber) const override;

private:
    static constexpr int maxCandidates = 64;
};
