/*
 * Times the whole processor's block processing for every mix of two block sizes, main-mix or
 * multi-output routing and the two sounds, eight runs in all. Each run reports time per sample, a
 * realtime factor and how many parts still sound after the last block.
 */
#include "BenchmarkSounds.h"

#include "engine/dsp/TessaronSynthVoice.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int numSoundingParts = 8;

juce::MidiBuffer eightNotesOnEightParts()
{
    juce::MidiBuffer midi;

    // Notes 60 to 67 at velocity 0.8, all at sample 0 of the block that carries them.
    for (int part = 0; part < numSoundingParts; ++part)
        midi.addEvent (juce::MidiMessage::noteOn (1, 60 + part, 0.8f), 0);

    return midi;
}
} // namespace

// processBlock at 48 kHz with eight voices sounding on eight parts, all 32
// output channels enabled as the VST 2 client does. The notes are struck
// again every second, so that they never end.
static void processBlockWithEightVoices (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    const bool multiOutput = state.range (1) != 0;
    const int sound = (int) state.range (2);

    TessaronAudioProcessor processor;
    processor.enableAllBuses();
    processor.prepareToPlay (sampleRate, blockSize);
    BenchmarkSounds::setUp (processor, sound);
    processor.multiOutput = multiOutput;

    // The channel count is read after enableAllBuses, so the buffer has a channel for every
    // enabled output.
    juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), blockSize);
    auto notes = eightNotesOnEightParts();
    juce::MidiBuffer noMidi;
    // Integer division gives 750 blocks at 64 samples, or 93 blocks at 512 samples (47,616
    // samples). With 512 the notes are therefore struck a little under every second.
    const int blocksPerStrike = (int) sampleRate / blockSize;
    int block = 0;

    for (auto _ : state)
    {
        processor.processBlock (buffer, block++ % blocksPerStrike == 0 ? notes : noMidi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[blockSize - 1]);
    }

    // Counts the parts whose meter is above zero after the last block; this is eight when every
    // struck note still sounds.
    int soundingParts = 0;

    for (auto& meter : processor.partMeters)
        soundingParts += meter.load() > 0.0f ? 1 : 0;

    const auto samples = (double) state.iterations() * blockSize;
    state.counters["sounding_parts"] = soundingParts;
    state.counters["time_per_sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Seconds of audio rendered, divided by the time taken. A value of 2 means the audio was
    // rendered twice as fast as real time.
    state.counters["realtime_factor"] = benchmark::Counter (samples / sampleRate, benchmark::Counter::kIsRate);
    state.SetLabel (std::string (multiOutput ? "multi-output" : "main mix") + ", " + BenchmarkSounds::name (sound) + " sound");
}

BENCHMARK (processBlockWithEightVoices)
    ->ArgNames ({ "block", "multi", "sound" })
    ->ArgsProduct ({ { 64, 512 }, { 0, 1 }, { BenchmarkSounds::defaultSound, BenchmarkSounds::busySound } });
