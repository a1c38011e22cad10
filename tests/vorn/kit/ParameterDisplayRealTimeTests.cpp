#include "tests/AllocationCounter.h"
#include "tests/engine/ProcessorTestSupport.h"
#include "vorn/kit/FilterModeDisplay.h"

#include <gtest/gtest.h>

namespace
{
using namespace ProcessorTestSupport;

// A mapped controller that moves a part's filter mode reaches the panel's
// filter-mode badge on the audio thread: the badge must take the new index
// there without allocating.
TEST (RealTimeSafety, FilterModeBadgeTakesMappedControllersWithoutAllocating)
{
    TessaronAudioProcessor processor;
    processor.enableAllBuses();
    processor.prepareToPlay (48000.0, 512);

    const auto filterModeID = getPartParameterID ("Filter_Mode", 5);
    vorn::FilterModeDisplay display;
    display.updateDisplay (0.0f, juce::Colours::red);
    processor.parameters.addParameterListener (filterModeID, &display);

    processor.ccMapper.lastReceivedCC = 20;
    processor.ccMapper.learnParameter (filterModeID);

    juce::AudioBuffer<float> buffer (32, 512);
    juce::MidiBuffer toNotch, toHighPass;
    toNotch.addEvent (juce::MidiMessage::controllerEvent (1, 20, 127), 0);
    toHighPass.addEvent (juce::MidiMessage::controllerEvent (3, 20, 42), 10);

    // The first block of a processor may set things up; the counted ones
    // each change the mode.
    processor.processBlock (buffer, toHighPass);

    AllocationCounter::start();
    processor.processBlock (buffer, toNotch);
    const auto indexAfterNotch = display.getCurrentIndex();
    processor.processBlock (buffer, toHighPass);
    const auto allocations = AllocationCounter::stop();

    processor.parameters.removeParameterListener (filterModeID, &display);

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (indexAfterNotch, 3);
    EXPECT_EQ (display.getCurrentIndex(), 1);
}
} // namespace
