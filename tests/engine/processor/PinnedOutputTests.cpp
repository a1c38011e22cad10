// Pins the exact output of fixed-seed renders. The voice and the mix are
// specified down to the precision of each step, so any change to their
// arithmetic (an optimisation included) must leave these hashes unchanged.
// They depend on the system's maths library (sinf, tanhf, tan, pow) too.

#include "tests/engine/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <iomanip>

namespace
{
using namespace ProcessorTestSupport;

// Folds floats into 64 bits from their exact bit patterns, so two renders hash alike only if every
// sample is bitwise equal and in the same order; -0 and +0 count as different.
struct Hash
{
    juce::uint64 value = 14695981039346656037ull;

    void add (float sample)
    {
        juce::uint32 bits;
        std::memcpy (&bits, &sample, sizeof (bits));

        // Bytes go in from low to high, each xored in and then multiplied, so the order of bytes
        // and of samples both change the result.
        for (int byte = 0; byte < 4; ++byte)
        {
            value ^= (bits >> (8 * byte)) & 0xffu;
            value *= 1099511628211ull;
        }
    }
};

// Fixed at 16 digits with leading zeros, so the text matches the pinned strings character for
// character.
std::string hex (juce::uint64 value)
{
    std::ostringstream text;
    text << "0x" << std::hex << std::setw (16) << std::setfill ('0') << value;
    return text.str();
}

// Every part gets a different sound that uses a different corner of the voice.
void setUpSounds (TessaronAudioProcessor& processor)
{
    for (int part = 0; part < 12; ++part)
    {
        const auto set = [&] (const char* id, float value)
        { setPartParameter (processor, id, part, value); };

        set ("Carrier_Freq", 60.0f + 90.0f * (float) part);
        // Multipliers coprime to their modulus, such as 5 with 12 or 17 with 60, give each of the
        // twelve parts its own value, while part % n alternates switches and modes.
        set ("Modulator_Freq", 35.0f + 170.0f * (float) ((part * 5) % 12));
        set ("FM_Depth", (float) ((part * 17) % 60));
        set ("Oscillator_Feedback", (float) ((part * 23) % 90));
        set ("Amp_Env_Attack", 1.0f + (float) ((part * 7) % 30));
        set ("Amp_Env_Release", 60.0f + 45.0f * (float) part);
        set ("Amp_Env_Attack_Curve", 1.0f + 0.5f * (float) (part % 5));
        set ("Amp_Env_Release_Curve", 1.0f + 1.5f * (float) (part % 4));
        set ("Cutoff", 300.0f + 1400.0f * (float) part);
        set ("Resonance", (float) ((part * 31) % 100));
        set ("Filter_Mode", (float) (part % 4));
        set ("Filter_Mod_Depth", (float) ((part * 37) % 200 - 100));
        set ("Pitch_Env_Release", 5.0f + 20.0f * (float) part);
        set ("Pitch_Env_Release_Curve", 1.0f + (float) (part % 3) * 3.0f);
        set ("Pitch_Env_Loop", part % 3 == 0 ? 1.0f : 0.0f);
        set ("Pitch_Env_Depth", (float) ((part * 13) % 50));
        // Only part 5 drops notes, at 60 % trigger probability, which brings the seeded random
        // draws into the hash.
        set ("Trigger_Probability", part == 5 ? 60.0f : 100.0f);
        set ("Velocity_Random_Amount", (float) ((part * 19) % 80));
        set ("Velocity_Tracking", part % 2 == 0 ? 1.0f : 0.0f);
        set ("Drive", (float) (part % 4) * 0.2f);
        set ("Level", -12.0f + (float) part);
        set ("Pan", (float) (part * 18 - 99));

        // Even parts get a positive range value and odd parts a negative one.
        for (const char* range : { "Carrier_Freq_Prob", "Amp_Env_Release_Prob", "Cutoff_Prob", "Filter_Mod_Depth_Prob", "Pitch_Env_Depth_Prob", "Resonance_Prob" })
            set (range, part % 2 == 0 ? 0.3f : -0.6f);
    }

    setParameter (processor, "Output_Amplitude", -3.0f);
}

// A pattern over every part, with more notes than voices, note-offs, blocks
// of uneven lengths, a knob move in the middle and a host block longer than
// announced.
struct Render
{
    juce::uint64 hash;
    std::array<float, 12> loudestMeters;
};

Render renderPattern (bool multiOutput)
{
    TessaronAudioProcessor processor;
    processor.enableAllBuses();
    processor.prepareToPlay (44100.0, 512);
    seedVoices (processor, 99);
    setUpSounds (processor);
    processor.multiOutput = multiOutput;

    // Fourteen lengths, including 1, 37 and 129 and a 2000-sample block longer than the 512
    // announced, repeated six times for 84 blocks.
    const int blockLengths[] = { 512, 300, 37, 512, 1, 480, 2000, 512, 256, 512, 512, 129, 512, 512 };
    Hash hash;
    std::array<float, 12> loudest {};
    int block = 0;

    for (int repeat = 0; repeat < 6; ++repeat)
    {
        for (const int length : blockLengths)
        {
            juce::MidiBuffer midi;

            for (int i = 0; i < 3; ++i)
            {
                // Three notes per block at 0, one third and two thirds of its length, pitched from
                // the block number, so successive blocks move over the parts.
                const int note = 24 + ((block * 7 + i * 5) % 60);
                midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.3f + 0.2f * (float) i), (i * length) / 3);
            }

            // Every fourth block ends the first note it started, on its last sample.
            if (block % 4 == 1)
                midi.addEvent (juce::MidiMessage::noteOff (1, 24 + ((block * 7) % 60)), length - 1);

            // Block 20 is the seventh of the second repeat, the 2000-sample block.
            if (block == 20)
                setPartParameter (processor, "Cutoff", 3, 9000.0f);

            juce::AudioBuffer<float> buffer (32, length);
            processor.processBlock (buffer, midi);

            // The main mix hashes channels 0 and 1; multi-output hashes the 24 channels of the
            // twelve parts' pairs.
            for (int channel = 0; channel < (multiOutput ? 24 : 2); ++channel)
                for (int i = 0; i < length; ++i)
                    hash.add (buffer.getSample (channel, i));

            for (size_t part = 0; part < 12; ++part)
            {
                // The meters enter the hash too, so a change that moved only the metering would
                // show.
                hash.add (processor.partMeters[part].load());
                loudest[part] = std::max (loudest[part], processor.partMeters[part].load());
            }

            ++block;
        }
    }

    return { hash.value, loudest };
}

void expectPinned (bool multiOutput, const char* pinnedHash)
{
    const auto render = renderPattern (multiOutput);

    // Every part must have sounded in some block, so a matching hash cannot come from a part that
    // was left silent.
    for (size_t part = 0; part < 12; ++part)
        EXPECT_GT (render.loudestMeters[part], 0.001f) << "part " << part << " never sounded";

    EXPECT_EQ (hex (render.hash), pinnedHash);
}

TEST (PinnedOutput, MainMix)
{
    expectPinned (false, "0x931b44d83d962d1b");
}

TEST (PinnedOutput, MultiOutput)
{
    expectPinned (true, "0x2d3068745b07cdec");
}
} // namespace
