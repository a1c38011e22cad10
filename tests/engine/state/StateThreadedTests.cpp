// The state shared between the audio thread, the message thread and the
// host's thread, hammered from all three at once. These tests are a program
// of their own, which the full test run also builds and runs under
// ThreadSanitizer.

#include "tests/UiTestSupport.h"
#include "tests/engine/StateTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using namespace statetest;

constexpr int numRounds = 300;

// Ends the test program with a failure when the test it watches has not
// finished within a bound far beyond its run under the thread sanitizer: a
// deadlock between the test's threads then fails the run instead of hanging
// it.
class DeadlockWatch
{
public:
    DeadlockWatch()
        : thread ([this]
                  {
                      std::unique_lock<std::mutex> lock (mutex);

                      if (! finishedInTime.wait_for (lock, std::chrono::minutes (5), [this] { return finished; }))
                      {
                          std::cerr << "The test's threads wait for each other: deadlock\n";
                          std::abort();
                      } })
    {
    }

    ~DeadlockWatch()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            finished = true;
        }

        finishedInTime.notify_one();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable finishedInTime;
    bool finished = false;
    std::thread thread;
};

juce::String mapWithController (int controller)
{
    return "<Tessaron_MIDI_MAP><C_Level cc=\"" + juce::String (controller) + "\"/><D_Level cc=\"" + juce::String (controller)
           + "\"/></Tessaron_MIDI_MAP>";
}

// Runs the audio thread's side until told to stop: blocks full of
// controllers, and now and then a program change.
class AudioThread
{
public:
    AudioThread (TessaronAudioProcessor& p, bool withProgramChanges)
        : processor (p),
          thread ([this, withProgramChanges]
                  { run (withProgramChanges); })
    {
    }

    ~AudioThread()
    {
        stop = true;
        thread.join();
    }

    std::atomic<int> blocks { 0 };

private:
    void run (bool withProgramChanges)
    {
        juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), 64);
        std::vector<juce::MidiBuffer> controllerBlocks;

        for (int value = 0; value < 128; value += 7)
            controllerBlocks.push_back (midiWith ({ { 0xb0, 1, (juce::uint8) value }, { 0xb5, 2, (juce::uint8) (127 - value) }, { 0xb0, 3, 64 } }));

        auto programChange = midiWith ({ { 0xc0, 0 } });
        auto otherProgramChange = midiWith ({ { 0xc0, 1 } });

        for (int n = 0; ! stop; ++n)
        {
            if (withProgramChanges && n % 50 == 25)
                processor.processBlock (buffer, (n / 50) % 2 == 0 ? programChange : otherProgramChange);
            else
                processor.processBlock (buffer, controllerBlocks[(size_t) n % controllerBlocks.size()]);

            ++blocks;
        }
    }

    TessaronAudioProcessor& processor;
    std::atomic<bool> stop { false };
    std::thread thread;
};

TEST (ControllerMapThreaded, MapChangesWhileTheAudioThreadAppliesControllers)
{
    constexpr int numMapRounds = 10 * numRounds;
    TessaronAudioProcessor processor;
    std::atomic<bool> hostDone { false };

    {
        AudioThread audio (processor, false);

        std::thread host ([&]
                          {
                              for (int round = 0; round < numMapRounds; ++round)
                              {
                                  const auto xml = juce::parseXML (mapWithController (round % 4));
                                  processor.ccMapper.loadFromXml (*xml);
                                  processor.ccMapper.createXml();
                              }

                              hostDone = true; });

        for (int round = 0; round < numMapRounds || ! hostDone; ++round)
        {
            processor.ccMapper.learnParameter ("E_Level");
            processor.ccMapper.learnParameter (round % 2 == 0 ? "F_Level" : "G_Pan");
            processor.ccMapper.forgetParameter ("F_Level");

            if (round % 10 == 0)
                processor.ccMapper.clear();
        }

        host.join();
        EXPECT_GT (audio.blocks.load(), 0);
    }

    ASSERT_NE (processor.ccMapper.createXml(), nullptr);
    EXPECT_TRUE (juce::isPositiveAndBelow (processor.ccMapper.lastReceivedCC.load(), 4));
}

class StateThreaded : public PresetFolders
{
protected:
    void SetUp() override
    {
        PresetFolders::SetUp();

        // Each preset names all twelve sounds after itself.
        for (const auto* name : { "P0", "P1" })
        {
            juce::XmlElement root ("Tessaron");

            for (int part = 0; part < numParts; ++part)
                root.setAttribute (getPartName (part) + "_Sound_Name", name);

            // ... and gives part 0's cutoff a value of its own, so that a
            // load tells that parameter's listeners.
            auto* cutoff = root.createNewChildElement ("PARAM");
            cutoff->setAttribute ("id", "C_Cutoff");
            cutoff->setAttribute ("value", juce::String (name) == "P0" ? 500 : 5000);

            writeFile (midiFolder().getChildFile (juce::String (name) + ".tpp"), root.toString());
        }
    }

    // A chunk whose preset name and twelve sound names are all "C<k>".
    static juce::MemoryBlock consistentChunk (int k)
    {
        const auto name = "C" + juce::String (k);
        std::string text = "<Tessaron><PARAM id=\"C_Cutoff\" value=\"" + std::to_string (100 + k) + "\"/>";
        text += "<multiOutState multiOutState=\"" + std::to_string (k % 2) + "\"/>";

        for (int part = 0; part < numParts; ++part)
        {
            const auto key = (getPartName (part) + "_Sound_Name").toStdString();
            text += "<" + key + " " + key + "=\"" + name.toStdString() + "\"/>";
        }

        text += mapWithController (k % 8).toStdString();
        text += "<Preset_Name Preset_Name=\"" + name.toStdString() + "\"/></Tessaron>";
        return makeChunk (text);
    }

    // Whether every sound name in the chunk equals its preset name, as in
    // each state that the threads write.
    static bool isConsistent (const juce::MemoryBlock& chunk)
    {
        const auto xml = juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8, (int) chunk.getSize() - 9));

        if (xml == nullptr)
            return false;

        const auto presetName = xml->getChildByName ("Preset_Name")->getStringAttribute ("Preset_Name");

        for (int part = 0; part < numParts; ++part)
        {
            const auto key = getPartName (part) + "_Sound_Name";

            if (xml->getChildByName (key)->getStringAttribute (key) != presetName)
                return false;
        }

        return true;
    }
};

TEST_F (StateThreaded, ChunksWhileTheAudioThreadLoadsPresets)
{
    TessaronAudioProcessor processor;
    ASSERT_EQ (processor.presetList.get().size(), 2);
    setChunk (processor, consistentChunk (0));

    std::atomic<int> inconsistentChunks { 0 };
    std::atomic<bool> hostDone { false };

    {
        AudioThread audio (processor, true);

        std::thread host ([&]
                          {
                              for (int round = 0; round < numRounds; ++round)
                              {
                                  setChunk (processor, consistentChunk (round));

                                  if (! isConsistent (chunkOf (processor)))
                                      ++inconsistentChunks;
                              }

                              hostDone = true; });

        // The message thread: the editor's reads and writes.
        for (int round = 0; round < numRounds || ! hostDone; ++round)
        {
            const auto shownName = processor.presetManager.currentPresetName.get();
            const auto shownSound = processor.soundNames[round % numParts];
            juce::ignoreUnused (shownName, shownSound);

            processor.multiOutput = ! processor.multiOutput.load();
            processor.ccMapper.learnParameter ("B_Pan");
            processor.refreshPresetList();
        }

        host.join();
    }

    EXPECT_EQ (inconsistentChunks.load(), 0);
    EXPECT_TRUE (isConsistent (chunkOf (processor)));
}

// The user turns a knob while the host restores chunks and the audio thread
// loads program-change presets. Each of those holds the state while it tells
// the knob's parameter of its new value, under that parameter's listener
// lock; the edit history hears of the knob's gestures under that same lock,
// so it must never wait there for the state.
TEST_F (StateThreaded, KnobGesturesWhileChunksAndProgramChangesReplaceTheState)
{
    const DeadlockWatch watch;
    TessaronAudioProcessor processor;

    // The history takes this thread for the window's; the processor hears of
    // no window, so the audio thread loads program changes at once.
    processor.editHistory.windowOpened();
    auto& cutoff = *processor.parameters.getParameter ("C_Cutoff");
    std::atomic<bool> hostDone { false };

    {
        AudioThread audio (processor, true);

        std::thread host ([&]
                          {
                              for (int round = 0; round < numRounds; ++round)
                                  setChunk (processor, consistentChunk (round));

                              hostDone = true; });

        // The message thread: drags of the knob, each write told as the
        // knob's attachment tells it, each drag one step of undo, and now
        // and then a button's action and an undo.
        const auto knob = [&] (auto write)
        {
            const vorn::ControlEdits::Scope edit (&processor.editHistory, cutoff);
            write();
        };

        for (int round = 0; round < numRounds || ! hostDone; ++round)
        {
            knob ([&]
                  { cutoff.beginChangeGesture(); });
            knob ([&]
                  { cutoff.setValueNotifyingHost ((float) (round % 10) / 10.0f); });
            knob ([&]
                  { cutoff.endChangeGesture(); });
            UiTestSupport::runMessagesFor (1);

            if (round % 3 == 2)
            {
                const auto button = processor.editHistory.beginAction();
                cutoff.setValueNotifyingHost (0.5f);
            }

            if (round % 4 == 3)
                processor.editHistory.undo();
        }

        host.join();
        EXPECT_GT (audio.blocks.load(), 0);
    }
}

TEST_F (StateThreaded, DeferredLoadOnTheMessageThreadWhileTheHostRestoresChunks)
{
    TessaronAudioProcessor processor;
    std::atomic<int> inconsistentChunks { 0 };

    std::thread host ([&]
                      {
                          for (int round = 0; round < numRounds; ++round)
                          {
                              setChunk (processor, consistentChunk (round));

                              if (! isConsistent (chunkOf (processor)))
                                  ++inconsistentChunks;
                          } });

    for (int round = 0; round < numRounds; ++round)
        processor.performProgramChangeLoad (processor.presetManager.getPresetFile (processor.presetList.get(), round % 2));

    host.join();
    EXPECT_EQ (inconsistentChunks.load(), 0);
}

// Windows open and close on the message thread, whose timer carries out the
// program changes handed to it, while the audio thread sends program changes
// 0, 1, 2 ... in turn, each selecting a preset with a cutoff of its own.
// Whichever thread loads them, presets load in the order sent: a request
// left by a closed window before the next block's own, one still waiting
// when a window opens never.
class ProgramChangesThreaded : public PresetFolders
{
protected:
    static constexpr int numPresets = 60;

    static float cutoffOf (int program) { return 100.0f + 50.0f * (float) program; }

    void SetUp() override
    {
        PresetFolders::SetUp();

        // Names that list in program order.
        for (int program = 0; program < numPresets; ++program)
            writeFile (midiFolder().getChildFile ("P" + juce::String (program).paddedLeft ('0', 3) + ".tpp"),
                       "<Tessaron><PARAM id=\"C_Cutoff\" value=\"" + juce::String (cutoffOf (program)) + "\"/></Tessaron>");
    }
};

TEST_F (ProgramChangesThreaded, WindowsOpenAndCloseWhileBlocksSendProgramChanges)
{
    for (int cycle = 0; cycle < 10; ++cycle)
    {
        TessaronAudioProcessor processor;
        ASSERT_EQ (processor.presetList.get().size(), numPresets);
        auto& cutoff = *processor.parameters.getParameter ("C_Cutoff");

        std::mutex loadsLock;
        std::vector<float> loads;

        struct CutoffLoads : juce::AudioProcessorParameter::Listener
        {
            std::function<void (float)> onChange;
            void parameterValueChanged (int, float newValue) override { onChange (newValue); }
            void parameterGestureChanged (int, bool) override {}
        } listener;

        listener.onChange = [&] (float normalised)
        {
            const std::lock_guard<std::mutex> lock (loadsLock);
            loads.push_back (cutoff.convertFrom0to1 (normalised));
        };

        cutoff.addListener (&listener);
        std::atomic<bool> audioDone { false };

        std::thread audio ([&]
                           {
                               juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), 32);

                               // Now and then blocks without a program change between.
                               for (int program = 0; program < numPresets; ++program)
                               {
                                   for (int quiet = 0; quiet < program % 3; ++quiet)
                                   {
                                       std::this_thread::sleep_for (std::chrono::microseconds (100));
                                       juce::MidiBuffer none;
                                       processor.processBlock (buffer, none);
                                   }

                                   std::this_thread::sleep_for (std::chrono::microseconds (100));
                                   auto midi = midiWith ({ { 0xc0, (juce::uint8) program } });
                                   processor.processBlock (buffer, midi);
                               }

                               audioDone = true; });

        // The message thread: a window that lives for a few ticks of its
        // timer, then none for a moment.
        for (int round = 0; ! audioDone; ++round)
        {
            processor.windowShown();

            for (int tick = 0; tick < round % 4; ++tick)
            {
                std::this_thread::sleep_for (std::chrono::microseconds (400));
                processor.performPendingProgramChange();
            }

            processor.windowHidden();
            std::this_thread::sleep_for (std::chrono::microseconds (200 * (round % 5)));
        }

        audio.join();
        cutoff.removeListener (&listener);

        for (size_t i = 1; i < loads.size(); ++i)
            ASSERT_LT (loads[i - 1], loads[i]) << "cycle " << cycle << ", load " << i;
    }
}

} // namespace

// The parameter store copies moved parameters into the live tree from a timer
// on the message thread, replacing text values that a loaded chunk left there
// by numbers; a host thread takes chunks all the while.
TEST (ChunkWriterThreaded, ChunksWhileTheMessageThreadFlushesMovedParameters)
{
    TessaronAudioProcessor processor;
    std::atomic<bool> stop { false };
    std::atomic<int> chunks { 0 };

    std::thread host ([&]
                      {
                          while (! stop)
                          {
                              if (chunkOf (processor).getSize() > 9)
                                  ++chunks;

                              // A host asks now and then, not back to back:
                              // asking without a pause would keep the state
                              // lock from the message thread for minutes
                              // under the thread sanitizer.
                              std::this_thread::sleep_for (std::chrono::microseconds (200));
                          } });

    for (int round = 0; round < 40; ++round)
    {
        // A chunk leaves every value as text in the live tree.
        setChunk (processor, chunkOf (processor));

        for (int part = 0; part < numParts; ++part)
            setNormalised (processor, getPartParameterID ("Cutoff", part), (float) ((round + part) % 10) / 10.0f);

        UiTestSupport::runMessagesFor (5);
    }

    stop = true;
    host.join();

    EXPECT_GT (chunks.load(), 0);
    EXPECT_NEAR (valueOf (processor, getPartParameterID ("Cutoff", 0)),
                 processor.parameters.getParameterRange (getPartParameterID ("Cutoff", 0)).convertFrom0to1 (0.9f), 0.5f);
    EXPECT_NE (chunkTextOf (processor).find ("C_Cutoff"), std::string::npos);
}
