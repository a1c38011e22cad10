#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The one sound of the synthesiser: every note on every channel plays it.
// Which part a note plays is decided by the voice.
class TessaronSynthSound : public juce::SynthesiserSound
{
public:
    ~TessaronSynthSound() override;

    bool appliesToNote (int midiNoteNumber) override;
    bool appliesToChannel (int midiChannel) override;
};
