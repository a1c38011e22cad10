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

namespace
{
// Counts what the host would be told of: one call per parameter change.
struct HostCallCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++calls; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    long calls = 0;
};

// Loads the map and runs the controller pass on the setup's MIDI, counting
// the bindings kept and the calls to the host that each block makes.
void runWithLoadedMap (benchmark::State& state, ControllerMapSetup& setup, const juce::XmlElement& map)
{
    setup.processor.ccMapper.loadFromXml (map);
    HostCallCounter host;
    setup.processor.addListener (&host);

    for (auto _ : state)
        setup.processor.ccMapper.processMidiBuffer (setup.midi);

    setup.processor.removeListener (&host);
    state.counters["bindings"] = setup.processor.ccMapper.getNumBindings();
    state.counters["host calls per block"] = benchmark::Counter ((double) host.calls / (double) state.iterations());
}

// The largest map that loading keeps: every parameter bound to each of the
// first controllers, up to the bound on bindings.
juce::XmlElement fullMap (TessaronAudioProcessor& processor)
{
    juce::XmlElement map (midiMapTagName);

    for (int controller = 0; controller < vorn::CCMapper::maximumBindingsPerParameter; ++controller)
        for (auto* parameter : processor.getParameters())
            map.createNewChildElement (static_cast<juce::RangedAudioParameter*> (parameter)->paramID)->setAttribute (ccPropertyName, controller);

    return map;
}
} // namespace

// A block with one controller message, or one for each of the 128
// controllers, with the largest map that a chunk or map file can give.
void controllerPassWithTheLargestMap (benchmark::State& state)
{
    ControllerMapSetup setup (0, 0);

    for (int controller = 0; controller < (int) state.range (0); ++controller)
        setup.midi.addEvent (juce::MidiMessage::controllerEvent (1, controller, controller % 2 == 0 ? 0 : 127), controller);

    runWithLoadedMap (state, setup, fullMap (setup.processor));
}

BENCHMARK (controllerPassWithTheLargestMap)->ArgName ("messages")->Arg (1)->Arg (128)->Unit (benchmark::kMicrosecond);

// A block with one controller message, after a chunk or map file that holds
// 100,000 copies of one binding of that controller.
void controllerPassWithARepeatedBinding (benchmark::State& state)
{
    ControllerMapSetup setup (0, 0);
    setup.midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 0);
    juce::XmlElement map (midiMapTagName);

    // Prepended, since appending walks all earlier children; they are alike.
    for (int i = 0; i < 100000; ++i)
    {
        auto* binding = new juce::XmlElement ("C_Level");
        binding->setAttribute (ccPropertyName, 7);
        map.prependChildElement (binding);
    }

    runWithLoadedMap (state, setup, map);
}

BENCHMARK (controllerPassWithARepeatedBinding)->Unit (benchmark::kMicrosecond);
