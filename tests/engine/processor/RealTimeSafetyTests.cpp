/*
 * Checks that the audio callback does no heap allocation once the processor is prepared. The first
 * test proves that AllocationCounter sees three kinds of allocation: C++ new, C malloc, and one
 * made inside JUCE. The second test then runs processBlock through many block shapes and MIDI
 * loads between start and stop. Everything the blocks use is built before start, so the count
 * holds only what processBlock allocates.
 */
#include "tests/AllocationCounter.h"
#include "tests/engine/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using namespace ProcessorTestSupport;

TEST (AllocationCounter, SeesTheAllocationsItIsMeantToSee)
{
    // Calling malloc through a volatile function pointer stops the call from being optimised away,
    // so a real C allocation reaches the counter.
    void* (*volatile cAllocate) (std::size_t) = std::malloc;

    AllocationCounter::start();
    auto* plain = new int (3);
    void* raw = cAllocate (16);
    juce::MidiBuffer midi;
    midi.ensureSize (1000); // inside the framework's library
    const auto count = AllocationCounter::stop();

    delete plain;
    std::free (raw);
    // Three allocations: the new int, the 16-byte malloc, and the one made by ensureSize. A
    // counter that missed any of these would let the zero below pass falsely.
    EXPECT_EQ (count, 3u);
}

// Everything a host can ask of a block after prepareToPlay: notes on all
// parts with voice stealing, both output modes, blocks of any length up to the
// announced maximum, an empty block, and blocks longer than announced.
TEST (RealTimeSafety, ProcessBlockAllocatesNothingAfterPrepare)
{
    TessaronAudioProcessor processor;
    processor.enableAllBuses();
    processor.prepareToPlay (48000.0, 512);

    for (int part = 0; part < 12; ++part)
    {
        setPartParameter (processor, "Filter_Mod_Depth", part, part % 2 == 0 ? 60.0f : -60.0f);
        setPartParameter (processor, "Carrier_Freq_Prob", part, 0.5f);
        setPartParameter (processor, "Velocity_Random_Amount", part, 50.0f);
        setPartParameter (processor, "Pan", part, (float) (part * 15 - 80));
    }

    setPartParameter (processor, "Solo", 3, 1.0f);
    setPartParameter (processor, "Solo", 4, 1.0f);
    setPartParameter (processor, "Mute", 4, 1.0f);

    juce::AudioBuffer<float> buffer (32, 4000);
    juce::MidiBuffer everyPart, longBlockMidi, empty;

    // Notes 36 to 83 give 48 notes. The channel is 1 + note % 16, so they cycle over all 16
    // channels, and their positions (note * 7) % 400 all fall inside a 512-sample block.
    for (int note = 36; note < 84; ++note)
        everyPart.addEvent (juce::MidiMessage::noteOn (1 + note % 16, note, 0.7f), (note * 7) % 400);

    for (int position = 0; position < 4000; position += 250)
        longBlockMidi.addEvent (juce::MidiMessage::noteOn (1, 60 + (position / 250) % 12, 0.9f), position);

    longBlockMidi.addEvent (juce::MidiMessage::noteOff (1, 60), 3999);
    everyPart.addEvent (juce::MidiMessage::allNotesOff (1), 450);

    // The host's buffers, made before counting: a view of 32 channels
    // allocates its channel list in the framework.
    juce::AudioBuffer<float> views[] = {
        juce::AudioBuffer<float> (buffer.getArrayOfWritePointers(), 32, 512),
        juce::AudioBuffer<float> (buffer.getArrayOfWritePointers(), 32, 64),
        juce::AudioBuffer<float> (buffer.getArrayOfWritePointers(), 32, 0),
        juce::AudioBuffer<float> (buffer.getArrayOfWritePointers(), 32, 544),
        juce::AudioBuffer<float> (buffer.getArrayOfWritePointers(), 32, 4000),
    };

    AllocationCounter::start();

    // Switching from single to multi output and back covers both directions of the change while
    // counting.
    for (const bool multiOutput : { false, true, false })
    {
        processor.multiOutput = multiOutput;
        processor.processBlock (views[0], everyPart);

        for (int block = 0; block < 20; ++block)
        {
            processor.processBlock (views[0], empty);
            processor.processBlock (views[1], empty);
        }

        processor.processBlock (views[2], everyPart);
        processor.processBlock (views[3], everyPart);
        processor.processBlock (views[4], longBlockMidi);
        processor.processBlock (views[4], everyPart);
    }

    const auto allocations = AllocationCounter::stop();
    EXPECT_EQ (allocations, 0u);
    // A non-zero output shows that the blocks really rendered sound, so the zero count does not
    // come from skipped work.
    EXPECT_GT (buffer.getMagnitude (0, 4000), 0.0f);
}
} // namespace
