/*
 * Drives processBlock on a prepared processor and checks how a block is rendered: the sizes
 * prepareToPlay gives the working buffers, the master fade-in and output-amplitude ramp, the
 * per-part gain and pan ramps, solo and mute, metering, the routing of parts to the main mix or to
 * their own buses, and how unusual blocks, rates and lengths from the host are handled. The
 * fixture prepares at 44.1 kHz with 512-sample blocks and seeds every voice with one fixed seed,
 * so renders repeat exactly and two processors set up alike give equal samples. Several tests
 * write to the processor's ramps directly, so that they start from a known level.
 */
#include "tests/engine/ProcessorTestSupport.h"

#include "engine/platform/DenormalGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

namespace
{
using namespace ProcessorTestSupport;

// One seed for every voice, so a render and its reference draw the same random values.
constexpr juce::int64 seed = 777;

class BlockProcessing : public ::testing::Test
{
protected:
    void SetUp() override { prepare (44100.0, 512); }

    // Preparing is always followed by reseeding, so a test that prepares again restarts the voices
    // from the same random state.
    void prepare (double sampleRate, int blockSize)
    {
        processor.prepareToPlay (sampleRate, blockSize);
        seedVoices (processor, seed);
    }

    // One host block with every output channel of the processor's layout.
    juce::AudioBuffer<float> process (int numSamples, juce::MidiBuffer midi = {}, int numChannels = -1)
    {
        // A numChannels below zero means the channel count of the current layout; a count given
        // explicitly can be narrower than the layout.
        juce::AudioBuffer<float> buffer (numChannels < 0 ? processor.getTotalNumOutputChannels() : numChannels, numSamples);

        // Hosts hand over whatever their buffers held; the block must clear it.
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.25f, numSamples);

        processor.processBlock (buffer, midi);
        return buffer;
    }

    // Sets a part's gain and pan ramps to stand still at their targets.
    void settleRamps (int part, float levelDb, float pan)
    {
        setPartParameter (processor, "Level", part, levelDb);
        setPartParameter (processor, "Pan", part, pan);
        // Both ramps stand at their targets with a zero step and a zero countdown, so the block
        // plays at the settled level from its first sample. Pan -100 to 100 maps onto 0 to 1: pan
        // -50 gives -50 x 0.01 x 0.5 + 0.5 = 0.25.
        processor.gainRamps[(size_t) part] = { juce::Decibels::decibelsToGain (levelDb), 0.0f, 0 };
        processor.panRamps[(size_t) part] = { pan * 0.01f * 0.5f + 0.5f, 0.0f, 0 };
    }

    TessaronAudioProcessor processor;
};

TEST_F (BlockProcessing, PrepareSizesTheWorkingStorage)
{
    // The smoothing length is 0.07 s of samples: 0.07 x 44100 = 3087, 0.07 x 48000 = 3360 and 0.07
    // x 96000 = 6720.
    const std::pair<double, int> cases[] = { { 44100.0, 3087 }, { 48000.0, 3360 }, { 96000.0, 6720 } };

    for (const auto& [rate, smoothing] : cases)
    {
        processor.prepareToPlay (rate, 256);
        EXPECT_EQ (processor.partSmoothingSamples, smoothing) << rate;

        for (auto* buffer : { &processor.partBuffer, &processor.gainRampBuffer, &processor.panRampBuffer, &processor.leftGainBuffer, &processor.rightGainBuffer })
        {
            EXPECT_EQ (buffer->getNumChannels(), 12);
            // Every working buffer holds the announced block plus 32 samples.
            EXPECT_EQ (buffer->getNumSamples(), 256 + 32);
        }

        EXPECT_EQ (processor.masterRampBuffer.getNumChannels(), 1);
        EXPECT_EQ (processor.masterRampBuffer.getNumSamples(), 256 + 32);
        // prepareToPlay passes the rate on to the voices, checked here on the last of the eight.
        EXPECT_EQ (voiceAt (processor, 7).getSampleRate(), rate);
    }
}

TEST_F (BlockProcessing, MasterFadesInOnceAfterConstruction)
{
    prepare (44100.0, 4096);
    process (4096);

    // floor (0.06 x 44100) = 2646 steps from 0 to 1.
    const auto* ramp = processor.masterRampBuffer.getReadPointer (0);
    EXPECT_NEAR (ramp[0], 1.0f / 2646.0f, 1.0e-7f);
    EXPECT_NEAR (ramp[1322], 0.5f, 1.0e-4f);
    EXPECT_LT (ramp[2644], 1.0f);
    EXPECT_EQ (ramp[2645], 1.0f);
    EXPECT_EQ (ramp[4095], 1.0f);

    // The fade rises strictly over all 2646 steps, with no flat or backward step.
    for (int i = 1; i < 2646; ++i)
        ASSERT_GT (ramp[i], ramp[i - 1]);

    // A later prepare continues at the level reached, without a new fade.
    prepare (44100.0, 512);
    process (512);
    EXPECT_EQ (processor.masterRampBuffer.getSample (0, 0), 1.0f);
    EXPECT_EQ (processor.masterRampBuffer.getSample (0, 511), 1.0f);
}

TEST_F (BlockProcessing, OutputAmplitudeStartsANewRampOnlyWhenItChanges)
{
    prepare (48000.0, 4096);
    process (4096); // fade-in done: floor (0.06 x 48000) = 2880 steps

    setParameter (processor, "Output_Amplitude", -70.0f);
    process (4096);
    const float floorGain = std::pow (10.0f, -70.0f * 0.05f);
    // Halfway through the 2880-step ramp, at index 1439, the level lies midway between 1 and the
    // -70 dB floor.
    EXPECT_NEAR (processor.masterRampBuffer.getSample (0, 1439), 0.5f * (1.0f + floorGain), 1.0e-4f);
    EXPECT_GT (processor.masterRampBuffer.getSample (0, 2878), floorGain);
    EXPECT_EQ (processor.masterRampBuffer.getSample (0, 2879), floorGain);
    EXPECT_EQ (processor.masterRampBuffer.getSample (0, 4095), floorGain);

    process (4096); // the same target: no new ramp
    EXPECT_EQ (processor.masterRampBuffer.getSample (0, 0), floorGain);
    // -70 dB is about 0.000316, so the lowest output amplitude stays above zero.
    EXPECT_GT (floorGain, 0.0003f);
}

TEST_F (BlockProcessing, PartRampsCoverBlockOverRampLengthOfTheRemainingDistance)
{
    const float start = std::pow (10.0f, -0.3f);
    setPartParameter (processor, "Level", 4, 0.0f);

    float expected = start;

    for (int block = 0; block < 3; ++block)
    {
        process (512);
        // Each block covers block length / ramp length of the distance that remains: from about
        // 0.501 the first block adds (1 - 0.501) x 512 / 3087, about 0.083. A new 3087-step ramp
        // starts with every block, so each block's countdown ends 512 steps into it.
        expected += (1.0f - expected) * 512.0f / 3087.0f;
        EXPECT_NEAR (processor.gainRamps[4].value, expected, 1.0e-4f) << block;
        EXPECT_EQ (processor.gainRamps[4].countdown, 3087 - 512);
    }

    // Untouched parts stay where they started.
    EXPECT_NEAR (processor.gainRamps[3].value, start, 1.0e-7f);

    // A block at least as long as the ramp reaches the target and holds it.
    prepare (44100.0, 4096);
    // At 4096 samples the whole 3087-step ramp fits inside one block, so the target is reached
    // within the block and held for the rest of it.
    process (4096, notes ({ { 64, 0 } }));
    EXPECT_NEAR (processor.gainRamps[4].value, 1.0f, 2.0e-4f); // 3087 single-precision steps
    EXPECT_EQ (processor.gainRamps[4].countdown, 0);
    EXPECT_EQ (processor.gainRampBuffer.getSample (4, 3086), processor.gainRampBuffer.getSample (4, 4095));
}

// A part that cannot be heard (muted, or another part soloed) keeps its gain
// and pan ramps where they stand, and goes on from there once it is heard.
TEST_F (BlockProcessing, RampsOfPartsThatCannotBeHeardStandStill)
{
    // Which switch to throw and on which part; for solo it is part 5, so part 4 goes quiet through
    // another part's solo.
    struct Case
    {
        const char* name;
        const char* switchID;
        int switchPart;
    };

    for (const auto& c : { Case { "muted", "Mute", 4 }, Case { "another part soloed", "Solo", 5 } })
    {
        SCOPED_TRACE (c.name);
        processor.gainRamps[4] = { 0.5f, 0.0f, 0 };
        processor.panRamps[4] = { 0.5f, 0.0f, 0 };
        setPartParameter (processor, "Level", 4, 0.0f);
        setPartParameter (processor, "Pan", 4, 100.0f);

        setPartParameter (processor, c.switchID, c.switchPart, 1.0f);

        for (int block = 0; block < 4; ++block)
            process (512, notes ({ { 64, 0 } }));

        // Four blocks with a note playing leave both ramps exactly where they were set, although
        // Level and Pan ask for 1.0 and full right.
        EXPECT_EQ (processor.gainRamps[4].value, 0.5f);
        EXPECT_EQ (processor.panRamps[4].value, 0.5f);

        setPartParameter (processor, c.switchID, c.switchPart, 0.0f);
        process (512);

        // One block covers 512 / 3087 of the distance, counted from where the
        // ramps stood.
        EXPECT_NEAR (processor.gainRamps[4].value, 0.5f + 0.5f * 512.0f / 3087.0f, 1.0e-4f);
        // Pan 100 maps to 1.0, so the pan ramp covers the same 0.5 x 512 / 3087 as the gain ramp.
        EXPECT_NEAR (processor.panRamps[4].value, 0.5f + 0.5f * 512.0f / 3087.0f, 1.0e-4f);
    }
}

struct PanCase
{
    float pan;
    float left, right;
};

TEST_F (BlockProcessing, PanGains)
{
    // The side the pan moves away from falls linearly while the other side stays at 1: pan -50
    // gives left 1 and right 0.5, and the centre gives 1 on both sides.
    for (const auto& c : { PanCase { -100.0f, 1.0f, 0.0f }, PanCase { 0.0f, 1.0f, 1.0f }, PanCase { 100.0f, 0.0f, 1.0f }, PanCase { -50.0f, 1.0f, 0.5f }, PanCase { 50.0f, 0.5f, 1.0f } })
    {
        settleRamps (0, 0.0f, c.pan);
        const auto out = process (512, notes ({ { 60, 0 } }));

        EXPECT_EQ (processor.leftGainBuffer.getSample (0, 100), c.left) << c.pan;
        EXPECT_EQ (processor.rightGainBuffer.getSample (0, 100), c.right) << c.pan;

        for (int i = 0; i < 512; ++i)
        {
            // Each output channel is exactly the part buffer times its pan gain, so the part
            // buffer holds the part's sound before pan is applied.
            ASSERT_EQ (out.getSample (0, i), processor.partBuffer.getSample (0, i) * c.left) << c.pan;
            ASSERT_EQ (out.getSample (1, i), processor.partBuffer.getSample (0, i) * c.right) << c.pan;
        }

        // The channel checked is the one the pan leaves open, so a silent render cannot pass the
        // exact comparisons above.
        EXPECT_GT (out.getMagnitude (c.left > 0.0f ? 0 : 1, 0, 512), 0.0f);
    }
}

TEST (LowestLevel, IsQuietNotSilent)
{
    // Two processors alike but for one part's Level, its ramp standing at
    // the target from the start.
    float meters[2] {};
    float peaks[2] {};
    const float levels[2] { 0.0f, -70.0f };

    for (int run = 0; run < 2; ++run)
    {
        TessaronAudioProcessor processor;
        processor.prepareToPlay (44100.0, 4096);
        seedVoices (processor, seed);
        setPartParameter (processor, "Level", 0, levels[run]);
        processor.gainRamps[0] = { juce::Decibels::decibelsToGain (levels[run]), 0.0f, 0 };

        juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), 4096);
        auto midi = notes ({ { 60, 0 } });
        processor.processBlock (buffer, midi);
        meters[run] = processor.partMeters[0].load();
        peaks[run] = buffer.getMagnitude (0, 0, 4096);
    }

    EXPECT_GT (meters[1], 0.0f);
    EXPECT_GT (peaks[1], 0.0f);
    // The ratio of the meters is the -70 dB gain, 10 to the power -3.5: the lowest Level scales
    // the part down rather than gating it.
    EXPECT_NEAR (meters[1] / meters[0], std::pow (10.0f, -3.5f), 1.0e-7f);
}

struct SoloMuteCase
{
    const char* name;
    std::vector<int> soloed, muted;
    std::vector<int> audible; // of parts 0, 1 and 2, which all play
};

TEST_F (BlockProcessing, MuteWinsOverSoloAndSoloSilencesTheRest)
{
    const SoloMuteCase cases[] = {
        { "nothing set", {}, {}, { 0, 1, 2 } },
        { "part 1 soloed", { 1 }, {}, { 1 } },
        { "parts 1 and 2 soloed", { 1, 2 }, {}, { 1, 2 } },
        { "part 1 soloed and muted", { 1 }, { 1 }, {} },
        { "part 0 muted", {}, { 0 }, { 1, 2 } },
        { "part 1 soloed, part 2 muted", { 1, 2 }, { 2 }, { 1 } },
    };

    // With multi-output each part has its own channel pair, so channel 2 x part shows whether that
    // part reached the output; notes 60, 61 and 62 play parts 0, 1 and 2.
    processor.multiOutput = true;

    for (const auto& c : cases)
    {
        for (int part = 0; part < 12; ++part)
        {
            setPartParameter (processor, "Solo", part, std::find (c.soloed.begin(), c.soloed.end(), part) != c.soloed.end() ? 1.0f : 0.0f);
            setPartParameter (processor, "Mute", part, std::find (c.muted.begin(), c.muted.end(), part) != c.muted.end() ? 1.0f : 0.0f);
        }

        const auto out = process (512, notes ({ { 60, 0 }, { 61, 0 }, { 62, 0 } }));

        for (int part = 0; part < 3; ++part)
        {
            const bool audible = std::find (c.audible.begin(), c.audible.end(), part) != c.audible.end();
            // Meters follow the same rule as the outputs: a part that cannot be heard reads zero.
            EXPECT_EQ (processor.partMeters[(size_t) part].load() > 0.0f, audible) << c.name << ", part " << part;
            EXPECT_EQ (! channelIsSilent (out, 2 * part), audible) << c.name << ", part " << part;
        }
    }
}

TEST_F (BlockProcessing, MeterIsTheRmsAfterLevelAndOutputGainButBeforePan)
{
    settleRamps (2, -6.0f, -100.0f);
    process (512, notes ({ { 62, 0 } }));

    const float rms = processor.partBuffer.getRMSLevel (2, 0, 512);
    EXPECT_GT (rms, 0.0f);
    // Exact equality: the meter is the RMS of the part buffer over the block, taken after Level
    // and before the hard-left pan.
    EXPECT_EQ (processor.partMeters[2].load(), rms);
}

//==============================================================================
TEST_F (BlockProcessing, MainMixPutsEveryPartOnTheFirstTwoChannels)
{
    // enableAllBuses brings in the four buses that start disabled, giving 16 stereo pairs and 32
    // channels, and the processor is prepared again after the layout change.
    processor.enableAllBuses();
    prepare (44100.0, 512);
    ASSERT_EQ (processor.getTotalNumOutputChannels(), 32);

    juce::MidiBuffer midi;

    // Notes 60 to 71 cover all twelve parts.
    for (int note = 60; note < 72; ++note)
        midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);

    const auto out = process (512, midi);

    EXPECT_FALSE (channelIsSilent (out, 0));
    EXPECT_FALSE (channelIsSilent (out, 1));

    for (int channel = 2; channel < 32; ++channel)
        EXPECT_TRUE (channelIsSilent (out, channel)) << channel;
}

TEST_F (BlockProcessing, MultiOutputPutsEachPartOnItsOwnBus)
{
    processor.enableAllBuses();
    prepare (44100.0, 512);
    processor.multiOutput = true;

    for (int part = 0; part < 12; ++part)
    {
        // Note 48 + part plays on that part, which must come out on channels 2 x part and 2 x part
        // + 1 and nowhere else.
        const auto out = process (512, notes ({ { 48 + part, 0 } }));

        for (int channel = 0; channel < 32; ++channel)
            EXPECT_EQ (channelIsSilent (out, channel), channel / 2 != part) << "part " << part << ", channel " << channel;

        // Let the note end before the next part plays.
        for (int block = 0; block < 40; ++block)
            process (512);
    }
}

TEST_F (BlockProcessing, MultiOutputWithOnlyTwoChannelsUsesTheMainMix)
{
    // With one bus left only the two main channels remain, and parts 1 and 7 are still heard there
    // although multi-output is on.
    while (processor.getBusCount (false) > 1)
        ASSERT_TRUE (processor.removeBus (false));

    prepare (44100.0, 512);
    ASSERT_EQ (processor.getTotalNumOutputChannels(), 2);
    processor.multiOutput = true;

    const auto out = process (512, notes ({ { 61, 0 }, { 67, 0 } }));
    EXPECT_FALSE (channelIsSilent (out, 0));
    EXPECT_FALSE (channelIsSilent (out, 1));
    EXPECT_GT (processor.partMeters[1].load(), 0.0f);
    EXPECT_GT (processor.partMeters[7].load(), 0.0f);
}

TEST_F (BlockProcessing, PartWithoutABusIsNotHeardButMetered)
{
    // Four buses give 8 channels, the pairs of parts 0 to 3; notes 62 and 69 play parts 2 and 9,
    // so part 2 sounds on channels 4 and 5, while part 9 has no bus and is only metered.
    while (processor.getBusCount (false) > 4)
        ASSERT_TRUE (processor.removeBus (false));

    prepare (44100.0, 512);
    ASSERT_EQ (processor.getTotalNumOutputChannels(), 8);
    processor.multiOutput = true;

    const auto out = process (512, notes ({ { 62, 0 }, { 69, 0 } }));

    EXPECT_FALSE (channelIsSilent (out, 4));
    EXPECT_FALSE (channelIsSilent (out, 5));

    for (int channel : { 0, 1, 2, 3, 6, 7 })
        EXPECT_TRUE (channelIsSilent (out, channel)) << channel;

    EXPECT_GT (processor.partMeters[9].load(), 0.0f);
}

TEST_F (BlockProcessing, NarrowHostBuffersGetWhatFits)
{
    processor.multiOutput = true;

    // Buffers of 0, 1 and 3 channels are all narrower than the layout; whatever fits is written,
    // and metering still runs even with no channel at all.
    for (const int numChannels : { 0, 1, 3 })
    {
        const auto out = process (256, notes ({ { 60, 0 }, { 61, 0 } }), numChannels);

        if (numChannels > 0)
        {
            EXPECT_FALSE (channelIsSilent (out, 0));
        }

        EXPECT_GT (processor.partMeters[1].load(), 0.0f) << numChannels;
    }
}

//==============================================================================
TEST_F (BlockProcessing, EmptyBlockStartsNotesButRendersNothing)
{
    process (512, notes ({ { 60, 0 } }));
    ASSERT_GT (processor.partMeters[0].load(), 0.0f);

    const auto gainBefore = processor.gainRamps[0].value;
    const auto panBefore = processor.panRamps[0].value;

    // A zero-length block still reads its MIDI: note 65 starts a voice on part 5, while no ramp
    // moves and every meter reads zero.
    process (0, notes ({ { 65, 0 } }));

    EXPECT_EQ (processor.gainRamps[0].value, gainBefore);
    EXPECT_EQ (processor.panRamps[0].value, panBefore);

    for (auto& meter : processor.partMeters)
        EXPECT_EQ (meter.load(), 0.0f);

    int partFiveVoices = 0;

    for (int index = 0; index < processor.synth.getNumVoices(); ++index)
        if (voiceAt (processor, index).isVoiceActive() && voiceAt (processor, index).currentPart == 5)
            ++partFiveVoices;

    EXPECT_EQ (partFiveVoices, 1);
}

TEST_F (BlockProcessing, PrepareClearsEveryVoicesFilterState)
{
    juce::MidiBuffer midi;

    for (int note = 60; note < 68; ++note)
        midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);

    process (512, midi);

    // Eight notes for eight voices first make every voice's filter state nonzero, so the reset
    // after preparing can be seen.
    for (int index = 0; index < 8; ++index)
        ASSERT_NE (voiceAt (processor, index).s1, 0.0f);

    processor.prepareToPlay (44100.0, 512);

    for (int index = 0; index < 8; ++index)
    {
        EXPECT_EQ (voiceAt (processor, index).s1, 0.0f);
        EXPECT_EQ (voiceAt (processor, index).s2, 0.0f);
        EXPECT_EQ (voiceAt (processor, index).lastCarrierOutput, 0.0f);
    }
}

TEST_F (BlockProcessing, SnapshotReachesEveryVoice)
{
    // Each value goes through the processor's scaling into the voices' per-part snapshots:
    // percentages become fractions, 100 % feedback becomes 0.99, Filter_Mode 2.6 rounds to 3, and
    // a negative range gives amount 0.25 with direction 0 while zero gives direction 1. Drive 1
    // shows as 100, while part 4, left at its default, reads 1.
    setPartParameter (processor, "FM_Depth", 3, 50.0f);
    setPartParameter (processor, "Oscillator_Feedback", 3, 100.0f);
    setPartParameter (processor, "Filter_Mode", 3, 2.6f);
    setPartParameter (processor, "Filter_Mod_Depth", 3, -40.0f);
    setPartParameter (processor, "Cutoff_Prob", 3, -0.25f);
    setPartParameter (processor, "Resonance_Prob", 3, 0.0f);
    setPartParameter (processor, "Pitch_Env_Loop", 3, 1.0f);
    setPartParameter (processor, "Velocity_Tracking", 3, 1.0f);
    setPartParameter (processor, "Drive", 3, 1.0f);
    setPartParameter (processor, "Trigger_Probability", 3, 25.0f);
    // One short block carries the new values to every voice.
    process (64);

    for (int index = 0; index < 8; ++index)
    {
        const auto& voice = voiceAt (processor, index);
        EXPECT_FLOAT_EQ (voice.oscSnapshot[3].fmDepth, 0.5f);
        EXPECT_FLOAT_EQ (voice.oscSnapshot[3].feedback, 0.99f);
        EXPECT_EQ (voice.filterSnapshot[3].mode, 3);
        EXPECT_FLOAT_EQ (voice.filterSnapshot[3].modDepth, -0.4f);
        EXPECT_FLOAT_EQ (voice.filterSnapshot[3].cutoffRange.amount, 0.25f);
        EXPECT_EQ (voice.filterSnapshot[3].cutoffRange.direction, 0.0f);
        EXPECT_EQ (voice.filterSnapshot[3].resonanceRange.amount, 0.0f);
        EXPECT_EQ (voice.filterSnapshot[3].resonanceRange.direction, 1.0f);
        EXPECT_TRUE (voice.pitchSnapshot[3].loop);
        EXPECT_TRUE (voice.velocityTracking[3]);
        EXPECT_EQ (voice.drive[3], 100.0f);
        EXPECT_FLOAT_EQ (voice.triggerProbability[3], 0.25f);
        EXPECT_EQ (voice.drive[4], 1.0f);
    }
}

//==============================================================================
// The processor fed the same notes in blocks of the given lengths.
juce::AudioBuffer<float> renderInBlocks (TessaronAudioProcessor& processor, const std::vector<int>& blockLengths, const std::vector<std::pair<int, int>>& noteAndPosition)
{
    // Only the first two channels are kept. Each note goes into the block that covers its
    // position, at its offset within that block, so the same pattern can be cut into blocks of any
    // lengths and compared.
    int total = 0;

    for (auto length : blockLengths)
        total += length;

    juce::AudioBuffer<float> result (2, total);
    int start = 0;

    for (auto length : blockLengths)
    {
        juce::MidiBuffer midi;

        for (const auto& [note, position] : noteAndPosition)
            if (position >= start && position < start + length)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), position - start);

        juce::AudioBuffer<float> block (processor.getTotalNumOutputChannels(), length);
        processor.processBlock (block, midi);

        for (int channel = 0; channel < 2; ++channel)
            result.copyFrom (channel, start, block, channel, 0, length);

        start += length;
    }

    return result;
}

TEST (LongHostBlocks, AreProcessedInPiecesOfTheWorkingLength)
{
    // The working length is 512 + 32 = 544, so the reference splits 2000 samples into 544, 544,
    // 544 and 368; notes at 1087 and 1088 fall on either side of the second boundary.
    const std::vector<std::pair<int, int>> pattern = { { 60, 0 }, { 61, 700 }, { 62, 1087 }, { 63, 1088 }, { 64, 1999 } };

    TessaronAudioProcessor whole, pieces;

    for (auto* processor : { &whole, &pieces })
    {
        processor->prepareToPlay (44100.0, 512);
        seedVoices (*processor, seed);
    }

    const auto longBlock = renderInBlocks (whole, { 2000 }, pattern);
    const auto expected = renderInBlocks (pieces, { 544, 544, 544, 368 }, pattern);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ (longBlock.getSample (channel, i), expected.getSample (channel, i)) << channel << ", " << i;

    // The last 200 samples must sound, so the equality cannot hold through silence alone.
    EXPECT_GT (longBlock.getMagnitude (0, 1800, 200), 0.0f);
}

TEST (LongHostBlocks, MoreMidiThanAPieceHoldsIsStillPlayed)
{
    TessaronAudioProcessor processor;
    processor.prepareToPlay (44100.0, 64);

    juce::MidiBuffer midi;

    // 5000 controller events at one position are more than a piece holds, yet the notes at 10 and
    // 900 must still start.
    for (int i = 0; i < 5000; ++i)
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, i % 128), 10);

    midi.addEvent (juce::MidiMessage::noteOn (1, 66, 0.8f), 10);
    midi.addEvent (juce::MidiMessage::noteOn (1, 67, 0.8f), 900);

    juce::AudioBuffer<float> block (processor.getTotalNumOutputChannels(), 1000);
    processor.processBlock (block, midi);

    // Nothing sounds before the first note at sample 10; note 67 at sample 900 lies in a later
    // piece and plays part 7.
    EXPECT_TRUE (channelIsSilent (block, 0, 0, 10));
    EXPECT_FALSE (channelIsSilent (block, 0, 10, 890));
    EXPECT_GT (processor.partMeters[7].load(), 0.0f);
}

//==============================================================================
// A rate that is no number or beyond any real one is taken as the last usable
// rate (44.1 kHz before any): the working storage and the sound are those of
// that rate, to the sample, and nothing overflows on the way.
TEST (SampleRateFromTheHost, ARateTheEngineCannotWorkAtKeepsTheLastUsableOne)
{
    const double unusableRates[] = {
        std::numeric_limits<double>::quiet_NaN(),
        -std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        0.0,
        -48000.0,
        std::numeric_limits<double>::denorm_min(),
        999.0,
        2000000.5,
        3.6e10,
        1e300,
        std::numeric_limits<double>::max(),
    };

    const std::vector<std::pair<int, int>> pattern = { { 60, 0 }, { 67, 300 } };

    // What a rate gives when the host gives it alone.
    const auto reference = [&] (double rate)
    {
        TessaronAudioProcessor processor;
        processor.prepareToPlay (rate, 512);
        seedVoices (processor, seed);
        return std::make_pair (processor.partSmoothingSamples, renderInBlocks (processor, { 512, 512 }, pattern));
    };

    const auto [smoothingAt44100, soundAt44100] = reference (44100.0);
    const auto [smoothingAt96000, soundAt96000] = reference (96000.0);

    for (const auto rate : unusableRates)
    {
        SCOPED_TRACE (rate);

        // Each unusable rate is tried on a fresh processor and on one last prepared at 96 kHz, and
        // must match, sample for sample, a processor prepared at 44.1 kHz or 96 kHz alone.
        for (const auto lastUsableRate : { 0.0, 96000.0 }) // 0: none before
        {
            TessaronAudioProcessor processor;

            if (lastUsableRate > 0.0)
                processor.prepareToPlay (lastUsableRate, 512);

            processor.prepareToPlay (rate, 512);
            seedVoices (processor, seed);

            const auto& [smoothing, sound] = lastUsableRate > 0.0 ? std::tie (smoothingAt96000, soundAt96000)
                                                                  : std::tie (smoothingAt44100, soundAt44100);
            EXPECT_EQ (processor.partSmoothingSamples, smoothing);
            EXPECT_EQ (voiceAt (processor, 3).getSampleRate(), lastUsableRate > 0.0 ? lastUsableRate : 44100.0);

            const auto rendered = renderInBlocks (processor, { 512, 512 }, pattern);

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < rendered.getNumSamples(); ++i)
                    ASSERT_EQ (rendered.getSample (channel, i), sound.getSample (channel, i)) << channel << ", " << i;
        }
    }

    // The ends of the range are rates like any other.
    for (const auto rate : { 1000.0, 2000000.0 })
    {
        TessaronAudioProcessor processor;
        processor.prepareToPlay (rate, 512);
        EXPECT_EQ (voiceAt (processor, 0).getSampleRate(), rate);
        // At the ends of the range the smoothing is (int) (0.07f x rate): 70 at 1 kHz and 140000
        // at 2 MHz.
        EXPECT_EQ (processor.partSmoothingSamples, (int) (0.07f * (float) rate));
    }
}

// A host may announce any block length; the working storage stays within
// reach, and a longer block is processed in pieces.
TEST (BlockLengthFromTheHost, AnnouncedLengthsBeyondAnyHostsAreHeldToTheLongestWorkingBlock)
{
    // An announced length above 32768 is held to 32768, and zero or negative lengths to none,
    // giving storage of 32768 + 32 or of 32 samples; a 100-sample block, longer than the smaller
    // storage, must still sound.
    for (const int announced : { std::numeric_limits<int>::max(), 1 << 20, -1, std::numeric_limits<int>::min() })
    {
        SCOPED_TRACE (announced);
        TessaronAudioProcessor processor;
        processor.prepareToPlay (44100.0, announced);
        EXPECT_EQ (processor.partBuffer.getNumSamples(), announced > 0 ? 32768 + 32 : 32);

        juce::AudioBuffer<float> block (processor.getTotalNumOutputChannels(), 100);
        auto midi = notes ({ { 60, 0 } });
        processor.processBlock (block, midi);
        EXPECT_FALSE (channelIsSilent (block, 0));
    }
}

//==============================================================================
TEST (DenormalGuard, SetsFlushToZeroAndRestoresTheControlWord)
{
    const auto before = DenormalGuard::readControlWord();

    {
        // Inside the guard's scope the flush-to-zero bits are set, so 1e-38 x 1e-3, below the
        // smallest normal float, comes out as zero.
        const DenormalGuard guard;
        EXPECT_EQ (DenormalGuard::readControlWord() & DenormalGuard::flushAndZeroMask, DenormalGuard::flushAndZeroMask);

        volatile float tiny = 1.0e-38f;
        EXPECT_EQ (tiny * 1.0e-3f, 0.0f);
    }

    EXPECT_EQ (DenormalGuard::readControlWord(), before);

    // The control word is restored when the scope is left by exception too, because the guard's
    // destructor runs during unwinding.
    try
    {
        const DenormalGuard guard;
        throw std::runtime_error ("leaving by exception");
    }
    catch (const std::runtime_error&)
    {
    }

    EXPECT_EQ (DenormalGuard::readControlWord(), before);
}

TEST_F (BlockProcessing, ProcessBlockLeavesTheControlWordAsItFoundIt)
{
    const auto before = DenormalGuard::readControlWord();
    // The test starts with flush-to-zero off, so a processBlock that left it on would show.
    ASSERT_EQ (before & DenormalGuard::flushAndZeroMask, 0u);
    process (512, notes ({ { 60, 0 } }));
    EXPECT_EQ (DenormalGuard::readControlWord(), before);
}
} // namespace
