/*
 * Checks that the synthesiser's own voice-stealing search picks the same voice as the framework's
 * default search. A probe subclass exposes both searches side by side. A seeded random run of
 * note-ons, note-offs and sustain-pedal changes on eight voices fills the synthesiser. Whenever
 * every voice is active, both searches are asked about the same candidate notes and must agree.
 */
#include "engine/dsp/TessaronSynthSound.h"
#include "engine/dsp/TessaronSynthVoice.h"
#include "engine/dsp/TessaronSynthesiser.h"

#include <gtest/gtest.h>

namespace
{
// Asks both the framework's search and ours which voice they would steal.
struct StealProbe : public TessaronSynthesiser
{
    // The unqualified call reaches TessaronSynthesiser's search, while the next line names the
    // framework's base version explicitly, so the two are compared on the same state.
    juce::SynthesiserVoice* ours (int note) const { return findVoiceToSteal (sound, 1, note); }
    juce::SynthesiserVoice* framework (int note) const { return juce::Synthesiser::findVoiceToSteal (sound, 1, note); }

    juce::SynthesiserSound* sound = nullptr;
};

TEST (VoiceStealing, ChoosesTheSameVoiceAsTheFramework)
{
    StealProbe synth;

    for (int voice = 0; voice < 8; ++voice)
        synth.addVoice (new TessaronSynthVoice());

    synth.sound = synth.addSound (new TessaronSynthSound());
    synth.setCurrentPlaybackSampleRate (44100.0);

    juce::Random random (42);
    int comparisons = 0;

    for (int round = 0; round < 3000; ++round)
    {
        const int note = 36 + random.nextInt (24);
        // With action in 0..9, six values start a note, three release it with a tail allowed, and
        // one sets the pedal down or up at random.
        const int action = random.nextInt (10);

        if (action < 6)
            synth.noteOn (1, note, 0.8f);
        else if (action < 9)
            synth.noteOff (1, note, 0.0f, true);
        else
            synth.handleSustainPedal (1, random.nextBool());

        bool allBusy = true;

        for (int voice = 0; voice < synth.getNumVoices(); ++voice)
            allBusy = allBusy && synth.getVoice (voice)->isVoiceActive();

        if (! allBusy)
            continue;

        // Candidates 30, 35, ..., 65 give eight comparisons per fully busy round.
        for (int candidate = 30; candidate < 66; candidate += 5)
        {
            ASSERT_EQ (synth.ours (candidate), synth.framework (candidate)) << "round " << round << ", note " << candidate;
            ++comparisons;
        }
    }

    // Because each busy round adds eight comparisons, more than 1000 needs at least 126 rounds
    // with every voice active. This catches a run that seldom fills the voices and so compares
    // almost nothing.
    EXPECT_GT (comparisons, 1000);
}
} // namespace
