/*
 * Tests AttackDecayEnvelope and DecayEnvelope by reading their outputs one call at a time. Most
 * cases run at 1000 Hz, where a length in milliseconds equals its length in samples, so a 10 ms
 * stage steps by 0.1. The tests pin where each stage begins and ends, how the curve exponents bend
 * the values, that lengths set after a note-on wait for the next note-on, and how the decay loops.
 */
#include "engine/dsp/AttackDecayEnvelope.h"
#include "engine/dsp/DecayEnvelope.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Calls getNextSample numCalls times and keeps every value in order, so index i holds the value of
// call i + 1.
template <typename Envelope>
std::vector<float> run (Envelope& envelope, int numCalls)
{
    std::vector<float> values;

    for (int i = 0; i < numCalls; ++i)
        values.push_back (envelope.getNextSample());

    return values;
}

// Compares only the first expected.size() values, so actual may be longer and the caller checks
// that tail itself. Failure messages count calls from 1.
void expectSequence (const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_GE (actual.size(), expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ (actual[i], expected[i]) << "call " << i + 1;
}

AttackDecayEnvelope makeAttackDecay (float attackSamples, float decaySamples, double attackCurve, double decayCurve)
{
    // At 1000 Hz one millisecond is exactly one sample.
    AttackDecayEnvelope envelope;
    envelope.setSampleRate (1000.0);
    envelope.setAttackTimeMs (attackSamples);
    envelope.setDecayTimeMs (decaySamples);
    envelope.attackCurve = attackCurve;
    envelope.decayCurve = decayCurve;
    return envelope;
}

// Before any noteOn the attack-decay envelope already reports finished. Both kinds give only
// zeros, whatever lengths they hold.
TEST (AttackDecayEnvelope, IsSilentUntilItsFirstNoteOn)
{
    auto envelope = makeAttackDecay (10.0f, 10.0f, 1.0, 1.0);
    EXPECT_TRUE (envelope.isFinished());

    for (auto value : run (envelope, 50))
        EXPECT_EQ (value, 0.0f);

    DecayEnvelope decay;
    decay.setDecayTimeMs (10.0f);

    for (auto value : run (decay, 50))
        EXPECT_EQ (value, 0.0f);
}

TEST (AttackDecayEnvelope, StraightRampsUpAndDownThenSilence)
{
    auto envelope = makeAttackDecay (10.0f, 10.0f, 1.0, 1.0);
    envelope.noteOn();

    std::vector<bool> finished;
    std::vector<float> values;

    for (int call = 0; call < 40; ++call)
    {
        values.push_back (envelope.getNextSample());
        finished.push_back (envelope.isFinished());
    }

    // With 10-sample stages the attack gives positions 0..10, which is 11 values ending at 1.0.
    // The decay gives 1.0 again at its position 0 and falls to 0.0 by the 22nd call.
    expectSequence (values, { 0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, // attack
                              1.0f,
                              0.9f,
                              0.8f,
                              0.7f,
                              0.6f,
                              0.5f,
                              0.4f,
                              0.3f,
                              0.2f,
                              0.1f,
                              0.0f }); // decay

    for (size_t call = 0; call < values.size(); ++call)
    {
        // isFinished turns true only from the 23rd call, one call after the decay's final 0. Every
        // value from the 22nd call on is 0.
        EXPECT_EQ (finished[call], call >= 22) << "call " << call + 1;

        if (call >= 21)
        {
            EXPECT_EQ (values[call], 0.0f) << "call " << call + 1;
        }
    }
}

struct StageCountCase
{
    double sampleRate;
    float milliseconds;
    int expectedAttackValues;
};

TEST (AttackDecayEnvelope, AttackProducesPositionsUpToItsLength)
{
    // The attack gives one value per whole sample position from 0 up to its length. So 10 samples
    // give 11 values and 48 samples (1 ms at 48 kHz) give 49. With a zero length the very first
    // call already belongs to the decay.
    const StageCountCase cases[] = {
        { 1000.0, 10.0f, 11 },
        { 44100.0, 1.0f, 45 }, // 44.1 samples: positions 0..44
        { 48000.0, 1.0f, 49 },
        { 44100.0, 0.0f, 0 }, // no attack: the first value is the decay's 1.0
    };

    for (const auto& c : cases)
    {
        AttackDecayEnvelope envelope;
        envelope.setSampleRate (c.sampleRate);
        envelope.setAttackTimeMs (c.milliseconds);
        envelope.setDecayTimeMs (5.0f);
        envelope.noteOn();

        int attackValues = 0;

        // Counts the calls after which attacking is still true. The first call that leaves the
        // attack must return the decay's starting value of 1.0.
        while (true)
        {
            const float value = envelope.getNextSample();

            if (! envelope.attacking)
            {
                EXPECT_EQ (value, 1.0f) << "the decay starts at 1";
                break;
            }

            ++attackValues;
        }

        EXPECT_EQ (attackValues, c.expectedAttackValues) << c.sampleRate << " Hz, " << c.milliseconds << " ms";
    }
}

TEST (AttackDecayEnvelope, CurvesArePowersOfTheStageFraction)
{
    // With 4-sample stages the decay's position 0 repeats the 1.0, and its position 3 gives
    // 0.25^0.5 = 0.5. Position 4 gives the final 0, and the 11th call stays at 0.
    auto envelope = makeAttackDecay (4.0f, 4.0f, 2.0, 0.5);
    envelope.noteOn();

    // Attack (k/4)^2, then decay (1 - k/4)^0.5.
    expectSequence (run (envelope, 11), { 0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f, 1.0f, 0.8660254f, 0.70710677f, 0.5f, 0.0f, 0.0f });
}

TEST (AttackDecayEnvelope, NoteOnRestartsTheAttackAtOnce)
{
    auto envelope = makeAttackDecay (10.0f, 10.0f, 1.0, 1.0);
    envelope.noteOn();
    run (envelope, 15); // well into the decay

    envelope.setAttackTimeMs (4.0f); // takes effect at this note-on
    envelope.noteOn();
    // The restart begins at 0 rather than at the 0.7 the decay had reached after 15 calls. It
    // steps by 1/4 because the new attack is 4 samples long.
    expectSequence (run (envelope, 3), { 0.0f, 0.25f, 0.5f });
}

TEST (AttackDecayEnvelope, LengthsTakeEffectAtTheNextNoteOn)
{
    auto envelope = makeAttackDecay (2.0f, 2.0f, 1.0, 1.0);
    envelope.noteOn();
    envelope.setAttackTimeMs (100.0f);
    envelope.setDecayTimeMs (100.0f);

    // The 100 ms lengths set after noteOn leave this note's 2-sample stages as they were. The note
    // rises 0, 0.5, 1, falls 1, 0.5, 0, and is silent afterwards.
    expectSequence (run (envelope, 8), { 0.0f, 0.5f, 1.0f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f });
    EXPECT_TRUE (envelope.isFinished());
}

struct ConversionCase
{
    double sampleRate;
    float milliseconds;
    float expectedSamples;
};

// Samples must equal ms × rate / 1000 exactly, as EXPECT_EQ compares floats bit for bit. For
// example 1 ms at 44100 Hz gives 44.1. The amp's attack and decay and the pitch envelope's decay
// all use this conversion.
TEST (Envelopes, ConvertMillisecondsAtTheirOwnRate)
{
    const ConversionCase cases[] = {
        { 96000.0, 200.0f, 19200.0f },
        { 44100.0, 200.0f, 8820.0f },
        { 48000.0, 10.0f, 480.0f },
        { 44100.0, 1.0f, 44.1f },
    };

    for (const auto& c : cases)
    {
        AttackDecayEnvelope amp;
        amp.setSampleRate (c.sampleRate);
        amp.setAttackTimeMs (c.milliseconds);
        amp.setDecayTimeMs (c.milliseconds);

        DecayEnvelope pitch;
        pitch.setSampleRate (c.sampleRate);
        pitch.setDecayTimeMs (c.milliseconds);

        EXPECT_EQ (amp.attackSamples, c.expectedSamples);
        EXPECT_EQ (amp.decaySamples, c.expectedSamples);
        EXPECT_EQ (pitch.decaySamples, c.expectedSamples);
    }
}

//==============================================================================
DecayEnvelope makeDecay (float samples, double curve, bool loop)
{
    // The same 1000 Hz setup as makeAttackDecay. The curve exponent and the loop flag are written
    // to the fields directly.
    DecayEnvelope envelope;
    envelope.setSampleRate (1000.0);
    envelope.setDecayTimeMs (samples);
    envelope.curve = curve;
    envelope.loop = loop;
    return envelope;
}

TEST (DecayEnvelope, LoopingRepeatsEveryLengthPlusTwoSamples)
{
    auto envelope = makeDecay (4.0f, 1.0, true);
    envelope.noteOn();

    // Each cycle of a 4-sample decay gives positions 0..4, from 1 down to 0, plus one more 0: six
    // calls before it restarts at 1.0. While looping it never reports finished.
    expectSequence (run (envelope, 18), { 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f, //
                                          1.0f,
                                          0.75f,
                                          0.5f,
                                          0.25f,
                                          0.0f,
                                          0.0f, //
                                          1.0f,
                                          0.75f,
                                          0.5f,
                                          0.25f,
                                          0.0f,
                                          0.0f });
    EXPECT_FALSE (envelope.isFinished());
}

TEST (DecayEnvelope, WithoutLoopFinishesAfterOneCycle)
{
    auto envelope = makeDecay (4.0f, 1.0, false);
    envelope.noteOn();

    const auto values = run (envelope, 12);
    // Without the loop the same decay gives its five values once, and every later call gives 0.
    expectSequence (values, { 1.0f, 0.75f, 0.5f, 0.25f, 0.0f });

    for (size_t call = 5; call < values.size(); ++call)
        EXPECT_EQ (values[call], 0.0f);

    EXPECT_TRUE (envelope.isFinished());
}

TEST (DecayEnvelope, CycleLengthIsFixedAtNoteOn)
{
    auto envelope = makeDecay (2.0f, 2.0, true);
    envelope.noteOn();
    envelope.setDecayTimeMs (50.0f); // reaches only the next note

    // (1 - k/2)^2 for k = 0..2, one sample of 0, and again.
    expectSequence (run (envelope, 8), { 1.0f, 0.25f, 0.0f, 0.0f, 1.0f, 0.25f, 0.0f, 0.0f });

    // The next noteOn picks up the 50 ms set during the note, which is 50 samples at 1000 Hz.
    envelope.noteOn();
    EXPECT_EQ (envelope.activeDecaySamples, 50.0f);
}

TEST (DecayEnvelope, ZeroLengthEndsAtOnce)
{
    // A zero length gives 0 on the very first call, without the leading 1.0 that longer decays
    // start with, and reports finished at once.
    auto envelope = makeDecay (0.0f, 1.0, false);
    envelope.noteOn();
    EXPECT_EQ (envelope.getNextSample(), 0.0f);
    EXPECT_TRUE (envelope.isFinished());
}
} // namespace
