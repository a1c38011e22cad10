// The controller pass that runs at the start of every block on the audio
// thread. The allocation counter shows that it allocates nothing.
//

#include "engine/processor/TessaronAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<long> allocations { 0 };
} // namespace

// The replacements pair malloc with free; GCC cannot see that they belong
// together once it inlines them.
#if defined(__GNUC__) && ! defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new (std::size_t size)
{
    ++allocations;

    if (auto* memory = std::malloc (size == 0 ? 1 : size))
        return memory;

    throw std::bad_alloc();
}

void operator delete (void* memory) noexcept { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept { std::free (memory); }

namespace
{
struct ControllerMapSetup
{
    explicit ControllerMapSetup (int numBindings, int numMessages)
    {
        for (int i = 0; i < numBindings; ++i)
        {
            juce::MidiBuffer learnFrom;
            learnFrom.addEvent (juce::MidiMessage::controllerEvent (1, i % 100, 0), 0);
            processor.ccMapper.processMidiBuffer (learnFrom);
            processor.ccMapper.learnParameter (static_cast<juce::RangedAudioParameter*> (processor.getParameters()[i])->paramID);
        }

        for (int i = 0; i < numMessages; ++i)
            midi.addEvent (juce::MidiMessage::controllerEvent (1 + i % 16, i % 100, i % 128), i);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    TessaronAudioProcessor processor;
    juce::MidiBuffer midi;
};

void controllerPass (benchmark::State& state)
{
    ControllerMapSetup setup ((int) state.range (0), (int) state.range (1));
    const auto before = allocations.load();

    for (auto _ : state)
        setup.processor.ccMapper.processMidiBuffer (setup.midi);

    state.counters["allocations per block"] = benchmark::Counter ((double) (allocations.load() - before) / (double) state.iterations());
}
} // namespace

BENCHMARK (controllerPass)->ArgNames ({ "bindings", "messages" })->Args ({ 0, 0 })->Args ({ 16, 0 })->Args ({ 16, 8 })->Args ({ 128, 64 });
