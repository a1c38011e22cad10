/*
 * Checks the processor's fixed setup as a host sees it right after construction: its output buses
 * and their names, the layouts it accepts, which buses may be added or removed, the plain host
 * callbacks, and the starting values of its shared state. Each test builds its own processor and
 * never calls prepareToPlay, so every size checked here is the one the constructor sets.
 */
#include "engine/processor/TessaronAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
using Layout = juce::AudioProcessor::BusesLayout;

// Builds a layout of count stereo outputs and no inputs; a count of 0 gives an empty layout.
Layout stereoOutputs (int count)
{
    Layout layout;

    for (int i = 0; i < count; ++i)
        layout.outputBuses.add (juce::AudioChannelSet::stereo());

    return layout;
}

TEST (AudioProcessor, DeclaresSixteenStereoOutputBuses)
{
    TessaronAudioProcessor processor;

    EXPECT_EQ (processor.getBusCount (true), 0);
    ASSERT_EQ (processor.getBusCount (false), 16);

    // Twelve named buses, one per part, with the main mix on the first; buses 12 to 15 share the
    // name "--" and start disabled.
    const char* const names[] = { "MAIN", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    for (int bus = 0; bus < 16; ++bus)
    {
        auto* output = processor.getBus (false, bus);
        EXPECT_EQ (output->getName(), bus < 12 ? juce::String (names[bus]) : juce::String ("--"));
        EXPECT_EQ (output->getDefaultLayout(), juce::AudioChannelSet::stereo());
        EXPECT_EQ (output->isEnabledByDefault(), bus < 12) << bus;
    }

    // The 12 enabled stereo buses give 24 channels, and the four disabled ones add none.
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 24);
    EXPECT_EQ (processor.getTotalNumInputChannels(), 0);
}

TEST (AudioProcessor, BusLayoutRules)
{
    TessaronAudioProcessor processor;

    // Any count from 0 to 16 stereo buses passes, and more than the 16 declared is refused.
    EXPECT_TRUE (processor.isBusesLayoutSupported (stereoOutputs (16)));
    EXPECT_TRUE (processor.isBusesLayoutSupported (stereoOutputs (1)));
    EXPECT_TRUE (processor.isBusesLayoutSupported (stereoOutputs (0)));
    EXPECT_FALSE (processor.isBusesLayoutSupported (stereoOutputs (17)));

    auto withInput = stereoOutputs (16);
    withInput.inputBuses.add (juce::AudioChannelSet::stereo());
    // A layout also fails if it has an input, a mono bus or a disabled bus in it.
    EXPECT_FALSE (processor.isBusesLayoutSupported (withInput));

    auto withMono = stereoOutputs (4);
    withMono.outputBuses.set (2, juce::AudioChannelSet::mono());
    EXPECT_FALSE (processor.isBusesLayoutSupported (withMono));

    auto withDisabled = stereoOutputs (4);
    withDisabled.outputBuses.set (3, juce::AudioChannelSet::disabled());
    EXPECT_FALSE (processor.isBusesLayoutSupported (withDisabled));
}

TEST (AudioProcessor, AddingAndRemovingBuses)
{
    TessaronAudioProcessor processor;

    EXPECT_FALSE (processor.canAddBus (true));
    EXPECT_FALSE (processor.canRemoveBus (true));
    EXPECT_FALSE (processor.canAddBus (false));
    EXPECT_TRUE (processor.canRemoveBus (false));

    // Removing down to a single bus shows the lower limit: at one bus no more can go, and there is
    // room to add one back.
    while (processor.getBusCount (false) > 1)
        ASSERT_TRUE (processor.removeBus (false));

    EXPECT_FALSE (processor.canRemoveBus (false));
    EXPECT_TRUE (processor.canAddBus (false));
}

TEST (AudioProcessor, PlainHostCallbacks)
{
    TessaronAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Tessaron");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // There is only one program, so selecting another or renaming it changes nothing, and every
    // index, in range or not, has an empty name.
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    for (int index : { -1, 0, 1, 100 })
        EXPECT_EQ (processor.getProgramName (index), "");
}

TEST (AudioProcessor, FreshState)
{
    TessaronAudioProcessor processor;

    EXPECT_EQ (processor.presetManager.currentPresetName, "INIT");
    EXPECT_EQ (processor.presetManager.currentPresetPath, "");
    // One sound name per part, twelve in all.
    EXPECT_EQ (processor.soundNames, juce::StringArray ({ "Init", "Init", "Init", "Init", "Init", "Init", "Init", "Init", "Init", "Init", "Init", "Init" }));
    EXPECT_FALSE (processor.multiOutput.load());
    EXPECT_EQ (processor.selectedPart, 0);
    EXPECT_EQ (processor.pendingPresetIndex.load(), -1);

    EXPECT_FALSE (processor.clipboardFilled);
    EXPECT_GE (processor.uiScale, 1.0f);
    EXPECT_EQ (processor.numVoices, 8);
    EXPECT_FLOAT_EQ (processor.partSmoothingTime, 0.07f);
    EXPECT_EQ (processor.partSmoothingSamples, 512);
    EXPECT_EQ (processor.parameters.state.getType().toString(), "Tessaron");

    for (auto amount : processor.randomAmount)
        EXPECT_EQ (amount, 1.0f);

    ASSERT_EQ (processor.gainRamps.size(), 12u);
    ASSERT_EQ (processor.panRamps.size(), 12u);

    for (int part = 0; part < numParts; ++part)
    {
        // 10 to the power -0.3 is the gain of -6 dB, about 0.501, where every part's level ramp
        // starts; pan 0.5 is the centre of the 0 to 1 pan ramp.
        EXPECT_FLOAT_EQ (processor.gainRamps[(size_t) part].value, std::pow (10.0f, -0.3f));
        EXPECT_EQ (processor.panRamps[(size_t) part].value, 0.5f);
        EXPECT_EQ (processor.partMeters[(size_t) part].load(), 0.0f);
    }

    // Before any prepareToPlay the working buffers already hold a 512-sample block.
    EXPECT_EQ (processor.partBuffer.getNumChannels(), 12);
    EXPECT_EQ (processor.partBuffer.getNumSamples(), 512);
    EXPECT_EQ (processor.masterRampBuffer.getNumChannels(), 1);
}
} // namespace
