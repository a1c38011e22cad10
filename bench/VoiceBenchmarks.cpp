/*
 * Times one voice alone, without a processor, for each of the two sounds, and reports the time per
 * rendered sample.
 */
#include "BenchmarkSounds.h"

#include "engine/dsp/TessaronSynthVoice.h"

#include <benchmark/benchmark.h>

// One voice rendering a sounding note at 48 kHz, in render calls of 512
// samples; the note is restarted whenever it has ended.
static void voiceRendersANote (benchmark::State& state)
{
    const int sound = (int) state.range (0);
    constexpr int callLength = 512;

    TessaronSynthVoice voice;
    voice.setCurrentPlaybackSampleRate (48000.0);
    // A fixed seed makes the busy sound's random ranges draw the same values on every run.
    voice.random.setSeed (1);
    voice.copySnapshots (BenchmarkSounds::voiceTables (sound));
    // 8192 is the centre of the 14-bit pitch wheel range, so the note starts unbent.
    voice.startNote (60, 0.8f, nullptr, 8192);

    juce::AudioBuffer<float> output (12, callLength);
    output.clear();

    for (auto _ : state)
    {
        // Once the amp envelope has finished, the note is struck again, so each timed call renders
        // a sounding note.
        if (voice.ampEnvelope.isFinished())
            voice.startNote (60, 0.8f, nullptr, 8192);

        voice.renderNextBlock (output, 0, callLength);
        benchmark::DoNotOptimize (output.getReadPointer (0)[callLength - 1]);
    }

    const auto samples = (double) state.iterations() * callLength;
    state.counters["time_per_sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel (BenchmarkSounds::name (sound));
}

BENCHMARK (voiceRendersANote)->ArgName ("sound")->Arg (BenchmarkSounds::defaultSound)->Arg (BenchmarkSounds::busySound);
