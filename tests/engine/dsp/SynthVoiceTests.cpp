/*
 * Tests TessaronSynthVoice on its own and inside juce::Synthesiser. The fixture voice runs at
 * 44100 Hz with a fixed seed, reads its per-part settings from a PartSnapshotTables copied in
 * through copySnapshots, and renders into a 12-channel buffer with one channel per part. Since the
 * voice's juce::Random is seeded, tests rebuild its draws with a reference Random on the same
 * seed: first the trigger, then the random level, then one draw per ranged parameter in a fixed
 * order. Later groups check the glides, the sample-rate guard, recovery from non-finite state, and
 * the formulas for velocity, pitch sweep and filter modes.
 */
#include "engine/dsp/TessaronSynthSound.h"
#include "engine/dsp/TessaronSynthVoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// Both the voice and every reference Random start from this seed, so a reference reproduces the
// voice's draws one for one.
constexpr juce::int64 seed = 20240611;

// A default table with every part's trigger probability at 1, so each note starts unless a test
// lowers it.
PartSnapshotTables neutralTables()
{
    PartSnapshotTables tables;
    tables.triggerProbability.fill (1.0f);
    return tables;
}

class SynthVoice : public ::testing::Test
{
protected:
    // The snapshots are copied in after the rate and seed are set. The output starts cleared, so
    // magnitudes measure only what the test renders.
    void SetUp() override
    {
        voice.setCurrentPlaybackSampleRate (44100.0);
        voice.random.setSeed (seed);
        voice.copySnapshots (tables);
        output.clear();
    }

    // Tests edit tables and then call apply; the voice sees no change until the table is copied in
    // again.
    void apply() { voice.copySnapshots (tables); }
    void render (int numSamples, int startSample = 0) { voice.renderNextBlock (output, startSample, numSamples); }

    float peak (int channel, int startSample, int numSamples) const
    {
        return output.getMagnitude (channel, startSample, numSamples);
    }

    TessaronSynthVoice voice;
    PartSnapshotTables tables = neutralTables();
    // Twelve channels, one per part, and 8192 samples, enough for the longest single render in
    // this fixture.
    juce::AudioBuffer<float> output { 12, 8192 };
};

// Notes 0..127 give note % 12, for example 61 → 1, 71 → 11 and 127 → 7. Notes -1, 128 and 1000 lie
// outside that range and give part 0, not 1000 % 12 = 4.
TEST_F (SynthVoice, PartIsTheNoteModuloTwelve)
{
    const std::pair<int, int> cases[] = { { 61, 1 }, { 0, 0 }, { 127, 7 }, { 128, 0 }, { -1, 0 }, { 1000, 0 }, { 71, 11 } };

    for (const auto& [note, part] : cases)
    {
        voice.startNote (66, 1.0f, nullptr, 8192); // part 6 first, so that part 0 shows
        voice.startNote (note, 1.0f, nullptr, 8192);
        EXPECT_EQ (voice.currentPart, part) << "note " << note;
    }
}

TEST_F (SynthVoice, PlaysIntoItsPartsChannelOnly)
{
    // Note 64 plays part 4, so only channel 4 may carry sound.
    voice.startNote (64, 1.0f, nullptr, 8192);
    render (2000);

    for (int channel = 0; channel < 12; ++channel)
    {
        if (channel == 4)
            EXPECT_GT (peak (channel, 0, 2000), 0.1f);
        else
            EXPECT_EQ (peak (channel, 0, 2000), 0.0f) << channel;
    }
}

// With probability 1 each of the 200 notes starts the amp envelope, and with 0 none does. The
// envelope is reset before the second loop, because the earlier notes left it running and that
// would hide a note that failed to start.
TEST_F (SynthVoice, TriggerProbabilityOneAlwaysPlaysZeroNever)
{
    for (int note = 0; note < 200; ++note)
    {
        voice.startNote (60, 1.0f, nullptr, 8192);
        ASSERT_FALSE (voice.ampEnvelope.isFinished()) << note;
    }

    tables.triggerProbability.fill (0.0f);
    apply();
    voice.ampEnvelope = {};

    for (int note = 0; note < 200; ++note)
    {
        voice.startNote (60, 1.0f, nullptr, 8192);
        ASSERT_TRUE (voice.ampEnvelope.isFinished()) << note;
    }
}

// A failed trigger makes one draw only: the voice's next int matches a reference that skipped one
// float. The random level stays 1 even with full velocity randomness, and the pitch envelope is
// not started.
TEST_F (SynthVoice, FailedTriggerDrawsOnceAndStartsNothing)
{
    tables.triggerProbability[2] = 0.0f;
    tables.velocityRandom[2] = 1.0f;
    apply();

    voice.startNote (62, 1.0f, nullptr, 8192);

    juce::Random reference (seed);
    reference.nextFloat();
    EXPECT_EQ (voice.random.nextInt(), reference.nextInt());
    EXPECT_EQ (voice.randomLevel[2], 1.0f);
    EXPECT_TRUE (voice.pitchEnvelope.isFinished());
}

TEST_F (SynthVoice, FreeVoiceWithFailedTriggerIsFreedByTheNextRender)
{
    juce::Synthesiser synth;
    auto* synthVoice = static_cast<TessaronSynthVoice*> (synth.addVoice (new TessaronSynthVoice()));
    synth.addSound (new TessaronSynthSound());
    synth.setCurrentPlaybackSampleRate (44100.0);
    tables.triggerProbability.fill (0.0f);
    synthVoice->copySnapshots (tables);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    synth.renderNextBlock (output, midi, 0, 0); // handles the note, renders nothing
    EXPECT_TRUE (synthVoice->isVoiceActive());

    // The first render that has samples frees the voice whose note never triggered, and that
    // render writes nothing to channel 0.
    synth.renderNextBlock (output, {}, 0, 256);
    EXPECT_FALSE (synthVoice->isVoiceActive());
    EXPECT_EQ (output.getMagnitude (0, 256), 0.0f);
}

// With amount 1 the level is 1 minus the second draw, so it lies in (0, 1]. Over 2000 notes it
// nearly fills that range and averages close to 0.5. With amount 0 the level is exactly 1.
TEST_F (SynthVoice, RandomLevelIsOneMinusTheSecondDrawTimesTheAmount)
{
    tables.velocityRandom[0] = 1.0f;
    apply();
    voice.startNote (60, 1.0f, nullptr, 8192);

    juce::Random reference (seed);
    reference.nextFloat();
    EXPECT_EQ (voice.randomLevel[0], 1.0f - reference.nextFloat());

    float lowest = 1.0f, highest = 0.0f, sum = 0.0f;
    constexpr int numNotes = 2000;

    for (int note = 0; note < numNotes; ++note)
    {
        voice.startNote (60, 1.0f, nullptr, 8192);
        lowest = std::min (lowest, voice.randomLevel[0]);
        highest = std::max (highest, voice.randomLevel[0]);
        sum += voice.randomLevel[0];
    }

    EXPECT_GT (lowest, 0.0f);
    EXPECT_LE (highest, 1.0f);
    EXPECT_LT (lowest, 0.01f);
    EXPECT_GT (highest, 0.99f);
    EXPECT_NEAR (sum / numNotes, 0.5f, 0.03f);

    tables.velocityRandom[0] = 0.0f;
    apply();

    for (int note = 0; note < 100; ++note)
    {
        voice.startNote (60, 1.0f, nullptr, 8192);
        ASSERT_EQ (voice.randomLevel[0], 1.0f);
    }
}

//==============================================================================
// The fourteen ranged parameters, in the order in which a note draws their
// offsets, with a value inside the bounds, the bounds and where the offset
// lands.
struct RangedParameter
{
    const char* name;
    float value, lowerBound, upperBound;
    // Writes a value and its RandomRange into the given part of a table.
    std::function<void (PartSnapshotTables&, int part, float value, RandomRange range)> set;
    // Reads this parameter's offset for the current note from the voice's offset arrays.
    std::function<float (const TessaronSynthVoice&, int part)> offset;
};

// A single static list, so every test walks the same order. The three pitch entries read slots 2,
// 0 and 1 of pitchOffsets, so for them slot index and draw order differ.
const std::vector<RangedParameter>& rangedParameters()
{
    using T = PartSnapshotTables;
    using V = TessaronSynthVoice;
    static const std::vector<RangedParameter> parameters = {
        { "carrier", 100.0f, 20.0f, 3000.0f, [] (T& t, int p, float v, RandomRange r)
          { t.oscillator[(size_t) p].carrierFrequency = v; t.oscillator[(size_t) p].carrierRange = r; },
          [] (const V& voice, int p)
          { return voice.oscOffsets[p][0]; } },
        { "modulator", 1000.0f, 20.0f, 3000.0f, [] (T& t, int p, float v, RandomRange r)
          { t.oscillator[(size_t) p].modulatorFrequency = v; t.oscillator[(size_t) p].modulatorRange = r; },
          [] (const V& voice, int p)
          { return voice.oscOffsets[p][1]; } },
        { "FM depth", 0.3f, 0.0f, 1.0f, [] (T& t, int p, float v, RandomRange r)
          { t.oscillator[(size_t) p].fmDepth = v; t.oscillator[(size_t) p].fmDepthRange = r; },
          [] (const V& voice, int p)
          { return voice.oscOffsets[p][2]; } },
        { "feedback", 0.5f, 0.0f, 0.99f, [] (T& t, int p, float v, RandomRange r)
          { t.oscillator[(size_t) p].feedback = v; t.oscillator[(size_t) p].feedbackRange = r; },
          [] (const V& voice, int p)
          { return voice.oscOffsets[p][3]; } },
        { "attack", 10.0f, 1.0f, 500.0f, [] (T& t, int p, float v, RandomRange r)
          { t.ampEnvelope[(size_t) p].attack = v; t.ampEnvelope[(size_t) p].attackRange = r; },
          [] (const V& voice, int p)
          { return voice.ampOffsets[p][0]; } },
        { "release", 200.0f, 1.0f, 2000.0f, [] (T& t, int p, float v, RandomRange r)
          { t.ampEnvelope[(size_t) p].release = v; t.ampEnvelope[(size_t) p].releaseRange = r; },
          [] (const V& voice, int p)
          { return voice.ampOffsets[p][1]; } },
        { "attack curve", 2.0f, 1.0f, 40.0f, [] (T& t, int p, float v, RandomRange r)
          { t.ampEnvelope[(size_t) p].attackCurve = v; t.ampEnvelope[(size_t) p].attackCurveRange = r; },
          [] (const V& voice, int p)
          { return voice.ampOffsets[p][2]; } },
        { "release curve", 30.0f, 1.0f, 40.0f, [] (T& t, int p, float v, RandomRange r)
          { t.ampEnvelope[(size_t) p].releaseCurve = v; t.ampEnvelope[(size_t) p].releaseCurveRange = r; },
          [] (const V& voice, int p)
          { return voice.ampOffsets[p][3]; } },
        { "cutoff", 11000.0f, 40.0f, 18000.0f, [] (T& t, int p, float v, RandomRange r)
          { t.filter[(size_t) p].cutoff = v; t.filter[(size_t) p].cutoffRange = r; },
          [] (const V& voice, int p)
          { return voice.filterOffsets[p][0]; } },
        { "resonance", 0.2f, 0.0f, 1.0f, [] (T& t, int p, float v, RandomRange r)
          { t.filter[(size_t) p].resonance = v; t.filter[(size_t) p].resonanceRange = r; },
          [] (const V& voice, int p)
          { return voice.filterOffsets[p][1]; } },
        { "filter mod depth", -0.5f, -1.0f, 1.0f, [] (T& t, int p, float v, RandomRange r)
          { t.filter[(size_t) p].modDepth = v; t.filter[(size_t) p].modDepthRange = r; },
          [] (const V& voice, int p)
          { return voice.filterOffsets[p][2]; } },
        { "pitch depth", 0.25f, 0.0f, 1.0f, [] (T& t, int p, float v, RandomRange r)
          { t.pitchEnvelope[(size_t) p].depth = v; t.pitchEnvelope[(size_t) p].depthRange = r; },
          [] (const V& voice, int p)
          { return voice.pitchOffsets[p][2]; } },
        { "pitch release", 200.0f, 1.0f, 2000.0f, [] (T& t, int p, float v, RandomRange r)
          { t.pitchEnvelope[(size_t) p].release = v; t.pitchEnvelope[(size_t) p].releaseRange = r; },
          [] (const V& voice, int p)
          { return voice.pitchOffsets[p][0]; } },
        { "pitch curve", 5.0f, 1.0f, 40.0f, [] (T& t, int p, float v, RandomRange r)
          { t.pitchEnvelope[(size_t) p].releaseCurve = v; t.pitchEnvelope[(size_t) p].releaseCurveRange = r; },
          [] (const V& voice, int p)
          { return voice.pitchOffsets[p][1]; } },
    };

    return parameters;
}

// Direction 0 moves towards the lower bound and any other direction towards the upper one. The
// draw scales the distance to that bound times the amount. Example: carrier 100 with lower bound
// 20, amount 0.5 and draw 0.4 gives -(0.4 × 80 × 0.5) = -16.
float expectedOffset (const RangedParameter& parameter, RandomRange range, float draw)
{
    if (range.direction == 0.0f)
        return -(draw * ((parameter.value - parameter.lowerBound) * range.amount));

    return draw * ((parameter.upperBound - parameter.value) * range.amount);
}

TEST_F (SynthVoice, EachRangeMovesItsParameterTowardsTheChosenBound)
{
    constexpr int part = 3;

    for (const auto& parameter : rangedParameters())
    {
        // Half the way up, the whole way down, and the whole way up.
        for (const RandomRange range : { RandomRange { 0.5f, 1.0f }, RandomRange { 1.0f, 0.0f }, RandomRange { 1.0f, 1.0f } })
        {
            tables = neutralTables();
            parameter.set (tables, part, parameter.value, range);
            apply();
            // Reseeding lines the voice up with the reference for this first note only; the 500
            // notes below carry on the same sequence.
            voice.random.setSeed (seed);
            voice.startNote (63, 1.0f, nullptr, 8192);

            juce::Random reference (seed);
            reference.nextFloat(); // trigger
            reference.nextFloat(); // level
            const float offset = parameter.offset (voice, part);
            EXPECT_EQ (offset, expectedOffset (parameter, range, reference.nextFloat())) << parameter.name;

            // Over many notes the note's value fills the span between the
            // value and the bound on the chosen side, and never leaves it.
            const float bound = range.direction == 0.0f ? parameter.lowerBound : parameter.upperBound;
            // Example: release 200 with upper bound 2000 and amount 1 gives a span of 1800. Every
            // note must then land in 200..2000, and one must come within 18 of 2000.
            const float span = (bound - parameter.value) * range.amount;
            float nearest = 1.0f;

            for (int note = 0; note < 500; ++note)
            {
                voice.startNote (63, 1.0f, nullptr, 8192);
                const float noteValue = parameter.value + parameter.offset (voice, part);
                ASSERT_GE (noteValue, std::min (parameter.value, parameter.value + span)) << parameter.name;
                ASSERT_LE (noteValue, std::max (parameter.value, parameter.value + span)) << parameter.name;
                // The distance from the far end, as a fraction of the span. Staying below 0.01
                // shows the draws cover nearly all of the span.
                nearest = std::min (nearest, std::abs (noteValue - (parameter.value + span)) / std::abs (span));
            }

            EXPECT_LT (nearest, 0.01f) << parameter.name;
        }
    }
}

// Every ranged parameter of part 5 gets the full upward range, so the note draws once per
// parameter after the trigger and level draws. Each offset must equal the next reference draw, in
// the list's order.
TEST_F (SynthVoice, OffsetsAreDrawnInAFixedOrder)
{
    constexpr int part = 5;

    for (const auto& parameter : rangedParameters())
        parameter.set (tables, part, parameter.value, { 1.0f, 1.0f });

    apply();
    voice.startNote (65, 1.0f, nullptr, 8192);

    juce::Random reference (seed);
    reference.nextFloat();
    reference.nextFloat();

    for (const auto& parameter : rangedParameters())
        EXPECT_EQ (parameter.offset (voice, part), expectedOffset (parameter, { 1.0f, 1.0f }, reference.nextFloat())) << parameter.name;
}

// Amounts 0 and 0.01 give the carrier no draw and an offset of 0, so the modulator takes the third
// draw. Amount 0.011 does draw, which moves the modulator to the fourth. The test's 0.0105 only
// separates the amounts tried here.
TEST_F (SynthVoice, RangesOfOneHundredthOrLessDrawNothing)
{
    const auto& carrier = rangedParameters()[0];
    const auto& modulator = rangedParameters()[1];

    for (const float carrierAmount : { 0.0f, 0.01f, 0.011f })
    {
        tables = neutralTables();
        carrier.set (tables, 0, carrier.value, { carrierAmount, 1.0f });
        modulator.set (tables, 0, modulator.value, { 0.5f, 1.0f });
        apply();
        voice.random.setSeed (seed);
        voice.startNote (60, 1.0f, nullptr, 8192);

        juce::Random reference (seed);
        reference.nextFloat();
        reference.nextFloat();
        const bool draws = carrierAmount > 0.0105f;
        const float carrierDraw = draws ? reference.nextFloat() : 0.0f;

        EXPECT_EQ (carrier.offset (voice, 0), draws ? expectedOffset (carrier, { carrierAmount, 1.0f }, carrierDraw) : 0.0f) << carrierAmount;
        EXPECT_EQ (modulator.offset (voice, 0), expectedOffset (modulator, { 0.5f, 1.0f }, reference.nextFloat())) << carrierAmount;
    }
}

// Milliseconds become samples at 44.1 per ms: the 10 ms attack gives 441 and the 200 ms pitch
// release gives 8820. The amp release adds its drawn offset before conversion. The curves pass
// through unchanged, and the loop flag reaches the pitch envelope.
TEST_F (SynthVoice, NoteFixesEnvelopeTimesAndCurvesFromItsDraws)
{
    auto& amp = tables.ampEnvelope[0];
    amp.attack = 10.0f;
    amp.release = 200.0f;
    amp.attackCurve = 2.0f;
    amp.releaseCurve = 3.0f;
    amp.releaseRange = { 1.0f, 1.0f };
    auto& pitch = tables.pitchEnvelope[0];
    pitch.release = 200.0f;
    pitch.releaseCurve = 4.0f;
    pitch.loop = true;
    apply();

    voice.startNote (60, 1.0f, nullptr, 8192);

    EXPECT_EQ (voice.ampEnvelope.activeAttackSamples, 441.0f);
    // EXPECT_EQ demands the same rounding: the float sum is widened to double, multiplied by 44.1,
    // and narrowed back to float.
    EXPECT_EQ (voice.ampEnvelope.activeDecaySamples, (float) ((double) (200.0f + voice.ampOffsets[0][1]) * (44100.0 * 0.001)));
    EXPECT_GT (voice.ampOffsets[0][1], 0.0f);
    EXPECT_EQ (voice.ampEnvelope.attackCurve, 2.0);
    EXPECT_EQ (voice.ampEnvelope.decayCurve, 3.0);
    EXPECT_EQ (voice.pitchEnvelope.activeDecaySamples, 8820.0f);
    EXPECT_EQ (voice.pitchEnvelope.curve, 4.0);
    EXPECT_TRUE (voice.pitchEnvelope.loop);

    // A knob move during the note reaches only the next note.
    const float decayInUse = voice.ampEnvelope.activeDecaySamples;
    amp.release = 5.0f;
    amp.releaseRange = {};
    apply();
    render (512);
    EXPECT_EQ (voice.ampEnvelope.activeDecaySamples, decayInUse);

    voice.startNote (60, 1.0f, nullptr, 8192);
    // The new note takes the 5 ms release, which now has no range: 5 × 44.1 = 220.5 samples.
    EXPECT_EQ (voice.ampEnvelope.activeDecaySamples, 220.5f);
}

//==============================================================================
TEST_F (SynthVoice, GlideLengthFollowsThePlaybackRate)
{
    // A voice never given a rate holds 2646 glide samples. Setting a rate gives rate × 0.06 − 1,
    // so 44100 gives 2645, 48000 gives 2879 and 96000 gives 5759.
    TessaronSynthVoice fresh;
    EXPECT_EQ (fresh.glideSamples, 2646);

    const std::pair<double, int> cases[] = { { 44100.0, 2645 }, { 48000.0, 2879 }, { 96000.0, 5759 } };

    for (const auto& [rate, samples] : cases)
    {
        fresh.setCurrentPlaybackSampleRate (rate);
        EXPECT_EQ (fresh.glideSamples, samples) << rate;
        EXPECT_EQ (fresh.ampEnvelope.sampleRate, rate);
        EXPECT_EQ (fresh.pitchEnvelope.sampleRate, rate);
    }

}

// A rate that is no number or beyond any real one leaves the voice at its
// last usable rate, the framework's stored rate included (44.1 kHz before
// any), so that no length in samples overflows.
TEST_F (SynthVoice, RateTheEngineCannotWorkAtLeavesTheLastUsableOne)
{
    // Covers zero, a negative, values just below 1000 and just above 2000000, huge values, NaN and
    // infinity. Each must leave the framework's rate, both envelopes' rates and the glide length
    // as they were.
    const double unusableRates[] = { 0.0, -1.0, 999.0, 2000000.5, 3.6e10, 1e300, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() };

    for (const auto lastUsableRate : { 44100.0, 96000.0 })
    {
        TessaronSynthVoice fresh;

        // The stored rate starts at 44100, so only the 96000 case sets a rate before probing.
        if (lastUsableRate != 44100.0)
            fresh.setCurrentPlaybackSampleRate (lastUsableRate);

        const auto glideSamples = fresh.glideSamples;

        for (const auto rate : unusableRates)
        {
            fresh.setCurrentPlaybackSampleRate (rate);
            EXPECT_EQ (fresh.getSampleRate(), lastUsableRate) << rate;
            EXPECT_EQ (fresh.ampEnvelope.sampleRate, lastUsableRate) << rate;
            EXPECT_EQ (fresh.pitchEnvelope.sampleRate, lastUsableRate) << rate;
            EXPECT_EQ (fresh.glideSamples, glideSamples) << rate;
        }
    }
}

// startNote puts the cutoff glide directly on the snapshot value. After new targets, each render
// call moves every glide by callLength / 2645 of the distance still left, starting again from
// wherever the previous call stopped. The first 512-sample call takes the cutoff to 1000 + 1000 ×
// 512 / 2645 ≈ 1193.6 Hz.
TEST_F (SynthVoice, CutoffResonanceAndDriveGlideRestartingAtEveryRenderCall)
{
    tables.filter[0].cutoff = 1000.0f;
    tables.ampEnvelope[0].release = 2000.0f;
    apply();
    voice.startNote (60, 1.0f, nullptr, 8192);
    EXPECT_EQ (voice.cutoffGlide.current, 1000.0f);

    tables.filter[0].cutoff = 2000.0f;
    tables.filter[0].resonance = 1.0f;
    tables.drive[0] = 1.0f;
    apply();

    float cutoff = 1000.0f, resonance = 0.0f, drive = 1.0f;

    for (const int callLength : { 512, 512, 100, 2000 })
    {
        render (callLength);
        // Since the fraction applies to what is left, a 2000-sample call covers about 76 % of the
        // remaining distance rather than reaching the target.
        const float covered = (float) callLength / 2645.0f;
        cutoff += (2000.0f - cutoff) * covered;
        resonance += (1.0f - resonance) * covered;
        drive += (100.0f - drive) * covered;
        EXPECT_NEAR (voice.cutoffGlide.current, cutoff, 0.05f) << callLength;
        EXPECT_NEAR (voice.resonanceGlide.current, resonance, 1.0e-4f) << callLength;
        EXPECT_NEAR (voice.driveGlide.current, drive, 0.01f) << callLength;
    }
}

TEST_F (SynthVoice, ResonanceAndDriveMapping)
{
    struct Case
    {
        float resonance, expectedR;
    };

    // Resonance maps to R as 0 → 1, 1 → 0.05 and 0.5 → 1 / 5.75 ≈ 0.174, which is not the linear
    // midpoint 0.525.
    for (const auto& c : { Case { 0.0f, 1.0f }, Case { 1.0f, 0.05f }, Case { 0.5f, (float) (1.0 / (2.0 * 2.875)) } })
    {
        tables.filter[0].resonance = c.resonance;
        apply();
        voice.startNote (60, 1.0f, nullptr, 8192);
        // A one-sample render makes the voice compute R for the new note.
        render (1);
        EXPECT_EQ (voice.R, c.expectedR) << c.resonance;
    }

    // Drive maps as 1 + 99 d: 0 → 1, 0.5 → 50.5 and 1 → 100.
    for (const auto& [driveParameter, factor] : { std::pair { 0.0f, 1.0f }, std::pair { 0.5f, 50.5f }, std::pair { 1.0f, 100.0f } })
    {
        tables.drive[0] = driveParameter;
        apply();
        // The drive factor is set when the snapshots are copied, before any note. startNote then
        // puts the drive glide on it without a ramp.
        EXPECT_EQ (voice.drive[0], factor);
        voice.startNote (60, 1.0f, nullptr, 8192);
        EXPECT_EQ (voice.driveGlide.current, factor);
    }
}

// At drive 1 the peak may not exceed tanh(1) ≈ 0.762, so the signal fed to tanh stays within ±1.
// At drive 100 the output is pushed almost to tanh's limit of 1.
TEST_F (SynthVoice, DriveSaturatesThroughTanh)
{
    tables.ampEnvelope[0].release = 500.0f;
    apply();
    voice.startNote (60, 1.0f, nullptr, 8192);
    render (4000);
    const float plainPeak = peak (0, 0, 4000);

    output.clear();
    tables.drive[0] = 1.0f;
    apply();
    voice.startNote (60, 1.0f, nullptr, 8192);
    render (4000);
    const float drivenPeak = peak (0, 0, 4000);

    EXPECT_GT (plainPeak, 0.5f);
    EXPECT_LE (plainPeak, std::tanh (1.0f)); // drive 1 still passes through tanh
    EXPECT_GT (drivenPeak, 0.999f);
    EXPECT_LE (drivenPeak, 1.0f);
}

// The cutoff that the filter used for the last sample, from its stored
// coefficient g = tan (pi fc T).
double cutoffFromCoefficient (float g, double sampleRate)
{
    // T is rounded to float before use. Example: a 1000 Hz cutoff at 44100 Hz gives g =
    // tan(0.0712) ≈ 0.0714, and this turns that back into 1000.
    return std::atan ((double) g) / (juce::MathConstants<double>::pi * (double) (float) (1.0 / sampleRate));
}

TEST_F (SynthVoice, SignOfTheModDepthChoosesTheEnvelopeThatOpensTheCutoff)
{
    struct Case
    {
        float modDepth;
        const char* follows;
    };

    // The amount is the depth squared, so ±0.5 can add up to 0.25 × 17000 = 4250 Hz towards 18000.
    // A depth of 0 must keep the cutoff at exactly 1000.
    for (const auto& c : { Case { -0.5f, "amplitude" }, Case { 0.5f, "pitch" }, Case { 0.0f, "nothing" } })
    {
        tables.filter[0].cutoff = 1000.0f;
        tables.filter[0].modDepth = c.modDepth;
        tables.velocityRandom[0] = 1.0f; // the amplitude source includes the random level
        tables.ampEnvelope[0].attack = 5.0f;
        tables.ampEnvelope[0].release = 100.0f;
        tables.pitchEnvelope[0].release = 20.0f;
        apply();
        voice.startNote (60, 1.0f, nullptr, 8192);

        // Copies of the envelopes as this note started them. Stepping them in step with one-sample
        // renders gives the source value for each sample.
        auto amp = voice.ampEnvelope;
        auto pitch = voice.pitchEnvelope;
        const double amount = (double) c.modDepth * c.modDepth;

        for (int i = 0; i < 3000; ++i)
        {
            render (1, i);
            const float e = pitch.getNextSample();
            const float a = amp.getNextSample() * voice.randomLevel[0];
            const double source = c.modDepth > 0.0f ? e : (c.modDepth < 0.0f ? a : 0.0f);
            const double expected = 1000.0 + source * (18000.0 - 1000.0) * amount;

            // The tolerance is 2e-5 of the expected cutoff plus 0.01 Hz.
            ASSERT_NEAR (cutoffFromCoefficient (voice.g, 44100.0), expected, expected * 2.0e-5 + 0.01) << c.follows << ", sample " << i;
        }
    }
}

TEST_F (SynthVoice, FilterModesAndSilenceOutsideThem)
{
    tables.ampEnvelope[0].release = 200.0f;

    // Modes 0 to 3 must sound, while 4 and -1 must give exact silence.
    for (const int mode : { 0, 1, 2, 3, 4, -1 })
    {
        tables.filter[0].mode = mode;
        tables.filter[0].cutoff = 500.0f;
        apply();
        output.clear();
        voice.startNote (60, 1.0f, nullptr, 8192);
        render (4000);

        if (mode >= 0 && mode <= 3)
            EXPECT_GT (peak (0, 0, 4000), 0.01f) << mode;
        else
            EXPECT_EQ (peak (0, 0, 4000), 0.0f) << mode;
    }
}

// A new note sets both oscillator phases to 0 but keeps the filter integrators and the feedback
// memory; only resetFilterState clears those.
TEST_F (SynthVoice, FilterAndFeedbackStateCarryAcrossNotesUntilReset)
{
    voice.startNote (60, 1.0f, nullptr, 8192);
    render (300);

    const float s1 = voice.s1, s2 = voice.s2, last = voice.lastCarrierOutput;
    ASSERT_NE (s1, 0.0f);
    ASSERT_NE (s2, 0.0f);
    ASSERT_NE (last, 0.0f);

    voice.startNote (61, 1.0f, nullptr, 8192);
    EXPECT_EQ (voice.s1, s1);
    EXPECT_EQ (voice.s2, s2);
    EXPECT_EQ (voice.lastCarrierOutput, last);
    EXPECT_EQ (voice.carrierPhase, 0.0f);
    EXPECT_EQ (voice.modulatorPhase, 0.0f);

    voice.resetFilterState();
    EXPECT_EQ (voice.s1, 0.0f);
    EXPECT_EQ (voice.s2, 0.0f);
    EXPECT_EQ (voice.lastCarrierOutput, 0.0f);
}

// Uses the most extreme settings together: a 2900 Hz carrier, full FM depth, feedback 0.99 and
// full pitch depth. After each one-sample render both phases must stay at or below 1.5 turns (3π).
TEST_F (SynthVoice, PhasesStayWithinOneTurn)
{
    tables.oscillator[0].carrierFrequency = 2900.0f;
    tables.oscillator[0].fmDepth = 1.0f;
    tables.oscillator[0].feedback = 0.99f;
    tables.pitchEnvelope[0].depth = 1.0f;
    apply();
    voice.startNote (60, 1.0f, nullptr, 8192);

    for (int i = 0; i < 4000; ++i)
    {
        render (1, i);
        ASSERT_LE (voice.carrierPhase, juce::MathConstants<float>::twoPi * 1.5f);
        ASSERT_LE (voice.modulatorPhase, juce::MathConstants<float>::twoPi * 1.5f);
    }
}

// However a voice's state stops being a finite number (here forced from
// outside), the call that finds it silences what went wrong and clears the
// state, and the next note sounds.
TEST_F (SynthVoice, StateThatIsNoLongerFiniteIsClearedSoTheNextNoteSounds)
{
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();

    // Each entry breaks one piece of state after 100 good samples. The last one breaks the
    // snapshot instead, and it reaches the voice only through copySnapshots.
    const std::pair<const char*, std::function<void()>> poisons[] = {
        { "filter state", [&]
          { voice.s1 = notANumber; } },
        { "filter state, infinite", [&]
          { voice.s2 = -infinity; } },
        { "feedback memory", [&]
          { voice.lastCarrierOutput = notANumber; } },
        { "phase", [&]
          { voice.carrierPhase = infinity; } },
        { "glide", [&]
          { voice.cutoffGlide.current = notANumber; } },
        { "snapshot for one call", [&]
          { tables.filter[0].cutoff = notANumber; apply(); } },
    };

    for (const auto& [name, poison] : poisons)
    {
        SCOPED_TRACE (name);
        tables = neutralTables();
        apply();
        voice.startNote (60, 1.0f, nullptr, 8192);
        render (100);

        poison();
        output.clear();
        // The call that meets the bad state must still write only finite samples into 100..199.
        render (100, 100);

        for (int i = 100; i < 200; ++i)
            ASSERT_TRUE (std::isfinite (output.getSample (0, i))) << i;

        // A fresh table and a new note must then sound above 0.05 and stay finite for all 4000
        // samples.
        tables = neutralTables();
        apply();
        output.clear();
        voice.startNote (60, 1.0f, nullptr, 8192);
        render (4000);

        EXPECT_GT (peak (0, 0, 4000), 0.05f);

        for (int i = 0; i < 4000; ++i)
            ASSERT_TRUE (std::isfinite (output.getSample (0, i))) << i;
    }
}

//==============================================================================
// Two synthesisers with one voice each, seeded alike: what one of them is
// sent beyond the other must not change what it plays.
class TwinSynths : public SynthVoice
{
protected:
    // Both twins get the same voice, seed and table: a 300 ms release on part 0, velocity
    // randomness 0.5 on every part, and part 1 set never to trigger.
    void SetUp() override
    {
        SynthVoice::SetUp();

        for (auto& twin : twins)
        {
            // addVoice takes ownership of the new voice; the pointer is kept to reach its random
            // and snapshots.
            twin.voice = static_cast<TessaronSynthVoice*> (twin.synth.addVoice (new TessaronSynthVoice()));
            twin.synth.addSound (new TessaronSynthSound());
            twin.synth.setCurrentPlaybackSampleRate (44100.0);
            twin.voice->random.setSeed (seed);
            twin.output.clear();
        }

        tables.ampEnvelope[0].release = 300.0f;
        tables.velocityRandom.fill (0.5f);
        tables.triggerProbability[1] = 0.0f;

        for (auto& twin : twins)
            twin.voice->copySnapshots (tables);
    }

    struct Twin
    {
        juce::Synthesiser synth;
        TessaronSynthVoice* voice = nullptr;
        // 20000 samples, enough to hold the 300 ms release (13230 samples) and what follows it.
        juce::AudioBuffer<float> output { 12, 20000 };
    };

    void renderBoth (const juce::MidiBuffer& first, const juce::MidiBuffer& second, int numSamples)
    {
        // Both synths render the same number of samples, so the MIDI they are given is their only
        // difference.
        twins[0].synth.renderNextBlock (twins[0].output, first, 0, numSamples);
        twins[1].synth.renderNextBlock (twins[1].output, second, 0, numSamples);
    }

    // Demands bit-equal samples on every channel, not just similar levels.
    void expectSameOutput()
    {
        for (int channel = 0; channel < 12; ++channel)
            for (int i = 0; i < twins[0].output.getNumSamples(); ++i)
                ASSERT_EQ (twins[0].output.getSample (channel, i), twins[1].output.getSample (channel, i)) << "channel " << channel << ", sample " << i;
    }

    Twin twins[2];
};

// A note-off at sample 100 must change nothing: both outputs stay equal, and the sound is still
// there around sample 10000.
TEST_F (TwinSynths, NoteOffShortensNothing)
{
    juce::MidiBuffer withNoteOff, withoutNoteOff;
    withNoteOff.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    withNoteOff.addEvent (juce::MidiMessage::noteOff (1, 60), 100);
    withoutNoteOff.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);

    renderBoth (withNoteOff, withoutNoteOff, 20000);
    expectSameOutput();
    EXPECT_GT (twins[0].output.getMagnitude (0, 10000, 1000), 0.0f);
}

TEST_F (TwinSynths, StopWithoutTailOffFreesTheVoiceButTheSoundGoesOn)
{
    juce::MidiBuffer noteOn;
    noteOn.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    // A zero-length block delivers the note-ons without rendering anything.
    renderBoth (noteOn, noteOn, 0);

    // allNotesOff without a tail-off frees twin 0's voice at once. Yet its next render must match
    // twin 1's, whose voice stays active until its envelope ends within these 20000 samples.
    twins[0].synth.allNotesOff (0, false);
    EXPECT_FALSE (twins[0].voice->isVoiceActive());
    EXPECT_TRUE (twins[1].voice->isVoiceActive());

    renderBoth ({}, {}, 20000);
    expectSameOutput();
    EXPECT_GT (twins[0].output.getMagnitude (0, 0, 10000), 0.1f);
    EXPECT_FALSE (twins[1].voice->isVoiceActive()) << "freed when its envelope ended";
}

TEST_F (TwinSynths, FailedNoteOnASoundingVoiceLeavesTheOldSoundAlone)
{
    juce::MidiBuffer noteOn;
    noteOn.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    renderBoth (noteOn, noteOn, 0);

    // Part 1 never triggers. The note lands on the sounding voice (the only
    // one), which goes on playing part 0's sound in part 0's channel.
    juce::MidiBuffer failingNote;
    // The failing note arrives 3000 samples into the render. Channel 1, part 1's channel, must
    // stay silent and the output must still equal the other twin's.
    failingNote.addEvent (juce::MidiMessage::noteOn (1, 61, 1.0f), 3000);
    renderBoth (failingNote, {}, 20000);

    // The failed note does not change the voice's part.
    EXPECT_EQ (twins[0].voice->currentPart, 0);
    expectSameOutput();
    EXPECT_EQ (twins[0].output.getMagnitude (1, 0, 20000), 0.0f);
}
} // namespace

//==============================================================================
// What the voice's formulas give, stated as numbers: these hold whatever the
// pinned output hashes are.
namespace
{
// A steady tone of the carrier alone through the filter: no FM, no feedback,
// no pitch sweep, a short attack and a release much longer than the renders.
void setSteadyTone (PartSnapshotTables& tables, float carrierHz)
{
    // At 44100 Hz the 60000 ms release is 2646000 samples, far longer than the 17640 samples of
    // the longest render here.
    tables.oscillator[0].carrierFrequency = carrierHz;
    tables.ampEnvelope[0].attack = 1.0f;
    tables.ampEnvelope[0].release = 60000.0f;
}

class VoiceFormulas : public SynthVoice
{
protected:
    // One note on part 0 from a cleared voice, rendered into channel 0.
    std::vector<float> playNote (float velocity, int numSamples)
    {
        // Every note starts from a cleared filter and feedback memory, so renders with different
        // settings can be compared sample by sample.
        apply();
        voice.resetFilterState();
        output.clear();
        voice.startNote (60, velocity, nullptr, 8192);
        render (numSamples);
        // Returns only channel 0, where note 60 on part 0 plays.
        return { output.getReadPointer (0), output.getReadPointer (0) + numSamples };
    }
};

// With tracking on, a note's amplitude is scaled by its velocity; with
// tracking off every velocity plays alike. The drive's tanh is undone to
// compare the levels.
TEST_F (VoiceFormulas, VelocityTrackingScalesTheAmplitudeByTheVelocity)
{
    setSteadyTone (tables, 220.0f);
    tables.velocityTracking[0] = false;
    // The reference plays at velocity 1 with tracking off. Its peak must exceed 0.5, so that atanh
    // of its samples carries a usable level.
    const auto reference = playNote (1.0f, 4000);
    ASSERT_GT (*std::max_element (reference.begin(), reference.end()), 0.5f);

    struct Case
    {
        bool tracking;
        float velocity;
        float levelFactor;
    };

    const Case cases[] = {
        { false, 1.0f, 1.0f },
        { false, 0.6f, 1.0f },
        { false, 0.3f, 1.0f },
        { false, 0.05f, 1.0f },
        { true, 1.0f, 1.0f },
        { true, 0.6f, 0.6f },
        { true, 0.3f, 0.3f },
        { true, 0.05f, 0.05f },
    };

    for (const auto& c : cases)
    {
        tables.velocityTracking[0] = c.tracking;
        const auto played = playNote (c.velocity, 4000);

        // atanh undoes the drive's tanh on the reference. Scaling by the level factor and applying
        // tanh again predicts the note, so velocity 0.3 with tracking must give tanh(0.3 atanh(r))
        // within 2e-5.
        for (size_t i = 0; i < played.size(); ++i)
            ASSERT_NEAR (played[i], std::tanh (c.levelFactor * std::atanh (reference[i])), 2.0e-5f)
                << "tracking " << c.tracking << ", velocity " << c.velocity << ", sample " << i;
    }
}

// The carrier's frequency over a stretch of samples, from the first and
// last rising zero crossings of the output (placed between samples by
// straight-line interpolation).
double measuredFrequency (const std::vector<float>& samples, int start, int end, double sampleRate, double& firstCrossing, double& lastCrossing)
{
    // Needs at least two rising crossings, and end must stay below the last index. With only one
    // crossing the result is 0/0.
    int crossings = 0;

    for (int i = start; i < end; ++i)
    {
        if (samples[(size_t) i] <= 0.0f && samples[(size_t) i + 1] > 0.0f)
        {
            // Straight-line interpolation: -0.2 at sample i and 0.6 at i + 1 put the crossing at i
            // + 0.25.
            const auto at = i + samples[(size_t) i] / (double) (samples[(size_t) i] - samples[(size_t) i + 1]);

            if (crossings++ == 0)
                firstCrossing = at;

            lastCrossing = at;
        }
    }

    // Example: crossings at 10, 110 and 210 mean 2 periods in 200 samples, so 2 / 200 × 44100 =
    // 441 Hz.
    return (crossings - 1) / (lastCrossing - firstCrossing) * sampleRate;
}

// The pitch envelope raises the carrier from C by up to its depth times
// (3000 - C): at full depth the sweep starts at 3000 Hz.
TEST_F (VoiceFormulas, PitchSweepRisesByTheDepthTimesTheDistanceTo3000Hz)
{
    struct Case
    {
        float carrierHz;
        float depth;
    };

    // The depth 0 case must measure the plain carrier.
    for (const auto& c : { Case { 200.0f, 0.5f }, Case { 1000.0f, 1.0f }, Case { 2500.0f, 0.8f }, Case { 440.0f, 0.0f } })
    {
        setSteadyTone (tables, c.carrierHz);
        tables.pitchEnvelope[0].depth = c.depth;
        tables.pitchEnvelope[0].release = 1000.0f;
        tables.pitchEnvelope[0].releaseCurve = 1.0f;
        tables.filter[0].cutoff = 18000.0f;
        apply();

        // The envelope's values for the note, from a copy started as the
        // voice starts its own.
        voice.startNote (60, 1.0f, nullptr, 8192);
        // Both starts use the same table with no ranges, so the copy gives the envelope values
        // that playNote's note goes through.
        auto pitch = voice.pitchEnvelope;
        std::vector<float> envelope;

        for (int i = 0; i < 8000; ++i)
            envelope.push_back (pitch.getNextSample());

        const auto played = playNote (1.0f, 8000);
        double first = 0.0, last = 0.0;
        // The measurement runs from 50 to 150 ms into the 1000 ms sweep.
        const auto measured = measuredFrequency (played, 2205, 6615, 44100.0, first, last);

        double envelopeSum = 0.0;

        for (auto i = (int) std::ceil (first); i <= (int) last; ++i)
            envelopeSum += envelope[(size_t) i];

        // The frequency moves during the measurement, so the expected value uses the envelope's
        // mean between the first and last crossings. Example: carrier 200, depth 0.5 and mean 0.8
        // give 200 + 0.8 × 0.5 × 2800 = 1320 Hz.
        const auto meanEnvelope = envelopeSum / ((int) last - (int) std::ceil (first) + 1);
        const auto expected = c.carrierHz + meanEnvelope * c.depth * (3000.0 - c.carrierHz);

        EXPECT_NEAR (measured, expected, expected * 0.002) << "carrier " << c.carrierHz << ", depth " << c.depth;
    }
}

// An open low-pass filter passes a tone at every sample rate: its cutoff
// stays below the Nyquist frequency, where the filter would fold it back
// down and ring at a frequency of its own.
TEST_F (VoiceFormulas, OpenLowPassPassesTheToneAtEverySampleRate)
{
    // At 22050 Hz the set 17100 Hz lies past the 11025 Hz Nyquist frequency; at 384000 Hz it lies
    // far below it.
    for (const double rate : { 22050.0, 32000.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 })
    {
        SCOPED_TRACE (rate);
        voice.setCurrentPlaybackSampleRate (rate);
        setSteadyTone (tables, 220.0f);
        tables.filter[0].mode = 0;
        tables.filter[0].cutoff = 17100.0f; // 95 % of the knob's way
        tables.velocityTracking[0] = true;

        // The whole 8192-sample buffer is played, and the first quarter is left out of both
        // measures so the filter can settle.
        const int length = output.getNumSamples();
        const auto played = playNote (0.1f, length);

        double first = 0.0, last = 0.0;
        EXPECT_NEAR (measuredFrequency (played, length / 4, length - 2, rate, first, last), 220.0, 2.0);

        double sumOfSquares = 0.0;

        for (size_t i = (size_t) length / 4; i < played.size(); ++i)
            sumOfSquares += (double) played[i] * played[i];

        // A sine of amplitude 0.1 has an RMS of 0.1 / √2 ≈ 0.0707, so dividing by that gives the
        // gain. Velocity 0.1 with tracking sets that input level.
        const auto gain = std::sqrt (sumOfSquares / (double) (played.size() - (size_t) length / 4)) / (0.1 / std::sqrt (2.0));
        EXPECT_NEAR (gain, 1.0, 0.1);
    }
}

// Each filter mode's gain for a sine below, at and above a 1000 Hz cutoff
// without resonance. The notch is half the low-pass and half the high-pass
// output, so it passes half the level far from the cutoff.
TEST_F (VoiceFormulas, FilterModesPassAndRejectWhereTheirNamesSay)
{
    // A quiet note (tracking at velocity 0.1), where the drive's tanh is
    // nearly straight: the output is the filter's output times 0.1.
    auto gainFor = [this] (int mode, float frequency)
    {
        setSteadyTone (tables, frequency);
        tables.filter[0].mode = mode;
        tables.filter[0].cutoff = 1000.0f;
        tables.filter[0].resonance = 0.0f;
        tables.velocityTracking[0] = true;
        // 17640 samples is 0.4 s. The RMS skips the first 8820 samples (0.2 s), so only the
        // settled tone counts.
        const auto played = playNote (0.1f, 17640);

        double sumOfSquares = 0.0;

        for (size_t i = 8820; i < played.size(); ++i)
            sumOfSquares += (double) played[i] * played[i];

        const auto rms = std::sqrt (sumOfSquares / (double) (played.size() - 8820));
        return rms / (0.1 / std::sqrt (2.0));
    };

    struct Case
    {
        int mode;
        const char* name;
        double low[2], atCutoff[2], high[2]; // the gain's lower and upper limits at 100 Hz, 1000 Hz, 10 kHz
    };

    // Low-pass and high-pass must pass their open side within 10 %, stay below 0.06 on the other
    // side, and give 0.3 to 0.7 at the cutoff. The notch must remove the cutoff frequency and pass
    // about 0.5 on both sides.
    const Case cases[] = {
        { 0, "low-pass", { 0.9, 1.1 }, { 0.3, 0.7 }, { 0.0, 0.06 } },
        { 1, "high-pass", { 0.0, 0.06 }, { 0.3, 0.7 }, { 0.9, 1.1 } },
        { 2, "band-pass", { 0.0, 0.15 }, { 0.4, 0.7 }, { 0.0, 0.15 } },
        { 3, "notch", { 0.4, 0.6 }, { 0.0, 0.06 }, { 0.4, 0.6 } },
    };

    for (const auto& c : cases)
    {
        // Each gain comes from a fresh note on a cleared filter through playNote, so the three
        // measures do not affect each other.
        const double gains[] = { gainFor (c.mode, 100.0f), gainFor (c.mode, 1000.0f), gainFor (c.mode, 10000.0f) };
        const double* limits[] = { c.low, c.atCutoff, c.high };
        const char* where[] = { "100 Hz", "1000 Hz", "10 kHz" };

        for (int i = 0; i < 3; ++i)
        {
            EXPECT_GE (gains[i], limits[i][0]) << c.name << " at " << where[i];
            EXPECT_LE (gains[i], limits[i][1]) << c.name << " at " << where[i];
        }
    }
}
} // namespace
