// MIDI program change: which preset of the "MIDI" folder a block selects, the
// immediate load without an editor and the hand-over to an open editor.

#include "engine/dsp/TessaronSynthVoice.h"
#include "tests/SpecialFiles.h"
#include "tests/engine/StateTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <vector>

namespace
{
using namespace statetest;

TEST (LastProgramChange, TakesTheLastOfTheBufferOnAnyChannel)
{
    struct Case
    {
        const char* name;
        juce::MidiBuffer midi;
        int expected;
    };

    const Case cases[] = {
        { "empty", {}, -1 },
        { "no program change", midiWith ({ { 0x90, 60, 100 }, { 0xb0, 1, 2 } }), -1 },
        { "one", midiWith ({ { 0xc0, 5 } }), 5 },
        { "last of several channels", midiWith ({ { 0xc3, 5 }, { 0x90, 60, 1 }, { 0xcf, 9 }, { 0xc0, 0 } }), 0 },
        { "without data byte", midiWith ({ { 0xc0, 4 }, { 0xc1 } }), 4 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (getLastProgramChange (c.midi), c.expected) << c.name;
}

//==============================================================================
// A window that tells the processor when it opens and closes, as the
// instrument's own does, shown by the host from the start.
struct SmallEditor : juce::AudioProcessorEditor
{
    explicit SmallEditor (TessaronAudioProcessor& p) : juce::AudioProcessorEditor (p), instrument (p)
    {
        instrument.windowOpened();
        instrument.windowShown();
        setSize (10, 10);
    }

    ~SmallEditor() override
    {
        instrument.windowHidden();
        instrument.windowClosed();
    }

    TessaronAudioProcessor& instrument;
};

// The processor as it behaves once the editor window exists.
struct ProcessorWithEditor : TessaronAudioProcessor
{
    juce::AudioProcessorEditor* createEditor() override { return new SmallEditor (*this); }
    bool hasEditor() const override { return true; }
};

// The values that one parameter takes, in order, on whatever thread.
class ValuesSeen : private juce::AudioProcessorParameter::Listener
{
public:
    ValuesSeen (TessaronAudioProcessor& processor, const juce::String& parameterID)
        : parameter (*processor.parameters.getParameter (parameterID))
    {
        parameter.addListener (this);
    }

    ~ValuesSeen() override { parameter.removeListener (this); }

    std::vector<float> get() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return values;
    }

private:
    void parameterValueChanged (int, float newValue) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        values.push_back (parameter.convertFrom0to1 (newValue));
    }

    void parameterGestureChanged (int, bool) override {}

    juce::RangedAudioParameter& parameter;
    mutable std::mutex mutex;
    std::vector<float> values;
};

class ProgramChange : public PresetFolders
{
protected:
    void SetUp() override
    {
        PresetFolders::SetUp();

        for (const auto& [name, cutoff] : cutoffs)
            writeFile (midiFolder().getChildFile (name + ".tpp"),
                       presetText ({ { "C_Sound_Name", name.toRawUTF8() }, { "B_Sound_Name", "Last" } }, { { "C_Cutoff", cutoff } }));
    }

    static void process (TessaronAudioProcessor& processor, std::initializer_list<std::vector<juce::uint8>> messages)
    {
        juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), 32);
        auto midi = midiWith (messages);
        processor.processBlock (buffer, midi);
    }

    // The preset that program n selects, by the processor's own listing.
    static juce::String presetNameOf (TessaronAudioProcessor& processor, int program)
    {
        return juce::File::createFileWithoutCheckingPath (processor.presetList.get()[program]).getFileNameWithoutExtension();
    }

    std::map<juce::String, float> cutoffs { { "Alpha", 100.0f }, { "Beta", 200.0f }, { "Gamma", 300.0f } };
};

TEST_F (ProgramChange, LoadsAtOnceWithoutAnEditor)
{
    TessaronAudioProcessor processor;
    ASSERT_EQ (processor.presetList.get().size(), 3);

    for (int program : { 0, 2, 1 })
    {
        process (processor, { { 0xc0, (juce::uint8) program } });
        const auto name = presetNameOf (processor, program);

        EXPECT_FLOAT_EQ (valueOf (processor, "C_Cutoff"), cutoffs[name]) << program;
        EXPECT_EQ (processor.soundNames[0], name);
        EXPECT_EQ (processor.soundNames[11], "Last");
        EXPECT_EQ (processor.soundNames[1], "Init") << "a name missing from the preset stays";
        EXPECT_EQ (processor.presetManager.currentPresetName.get(), name);
        EXPECT_EQ (processor.presetManager.currentPresetPath.get(), midiFolder().getChildFile (name + ".tpp").getFullPathName());
        EXPECT_FALSE (processor.isSuspended());
        EXPECT_EQ (processor.pendingPresetIndex.load(), -1);
    }
}

TEST_F (ProgramChange, NumbersFollowTheNamesWithoutRegardToCase)
{
    // Written in an order that the listing must not keep. Alpha.TPP beside
    // Alpha.tpp has a number of its own.
    writeFile (midiFolder().getChildFile ("alpha2.TPP"), presetText ({}, { { "C_Cutoff", 500.0f } }));
    writeFile (midiFolder().getChildFile ("ALPHA1.tpp"), presetText ({}, { { "C_Cutoff", 400.0f } }));
    writeFile (midiFolder().getChildFile ("Alpha.TPP"), presetText ({}, { { "C_Cutoff", 600.0f } }));
    TessaronAudioProcessor processor;

    EXPECT_EQ (processor.presetList.get(), juce::StringArray ({ "Alpha.TPP", "Alpha.tpp", "ALPHA1.tpp", "alpha2.TPP", "Beta.tpp", "Gamma.tpp" }));

    const std::pair<int, float> programAndCutoff[] = { { 0, 600.0f }, { 1, 100.0f }, { 2, 400.0f }, { 3, 500.0f }, { 4, 200.0f }, { 5, 300.0f } };

    for (const auto& [program, cutoff] : programAndCutoff)
    {
        process (processor, { { 0xc0, (juce::uint8) program } });
        EXPECT_FLOAT_EQ (valueOf (processor, "C_Cutoff"), cutoff) << program;
    }

    EXPECT_EQ (processor.presetManager.currentPresetName.get(), "Gamma");
}

TEST_F (ProgramChange, OnlyTheLastOfABlockCounts)
{
    TessaronAudioProcessor processor;
    process (processor, { { 0xc0, 0 }, { 0xc5, 1 }, { 0x90, 60, 100 }, { 0xc9, 2 } });

    EXPECT_EQ (processor.presetManager.currentPresetName.get(), presetNameOf (processor, 2));
}

TEST_F (ProgramChange, NumbersBeyondTheListLoadNothing)
{
    TessaronAudioProcessor processor;
    const auto before = snapshotOf (processor);

    for (int program : { 3, 127 })
    {
        process (processor, { { 0xc0, (juce::uint8) program } });
        EXPECT_TRUE (snapshotOf (processor) == before) << program;
        EXPECT_FALSE (processor.isSuspended());
    }
}

TEST_F (ProgramChange, EmptyOrMissingFolderLoadsNothing)
{
    midiFolder().deleteRecursively();
    TessaronAudioProcessor processor;
    EXPECT_TRUE (processor.presetList.get().isEmpty());
    const auto before = snapshotOf (processor);

    midiFolder().deleteRecursively();
    process (processor, { { 0xc0, 0 } });

    EXPECT_TRUE (snapshotOf (processor) == before);
}

// The preset's name goes with the state it names: a preset that cannot be
// read leaves both as they were. So does one beyond the shape of the
// presets the instrument writes, which would hold up the audio thread.
TEST_F (ProgramChange, UnreadablePresetKeepsTheStateAndTheName)
{
    const auto repeated = [] (const std::string& text, int times)
    {
        std::string result;

        for (int i = 0; i < times; ++i)
            result += text;

        return result;
    };

    std::string manyAttributes;

    for (int i = 0; i < 1024; ++i)
        manyAttributes += " a" + std::to_string (i) + "=\"\"";

    const auto param = std::string ("<PARAM id=\"C_Cutoff\" value=\"100\"/>");

    const std::pair<const char*, std::string> cases[] = {
        { "not XML", "not a preset" },
        { "nested 64 deep", "<Tessaron>" + param + repeated ("<n>", 63) + repeated ("</n>", 63) + "</Tessaron>" },
        { "1024 attributes on one element", "<Tessaron>" + param + "<m" + manyAttributes + "/></Tessaron>" },
        { "5000 elements", "<Tessaron>" + param + repeated ("<x/>", 5000) + "</Tessaron>" },
        { "an entity declared", "<!DOCTYPE Tessaron [<!ENTITY e \"100\">]><Tessaron><PARAM id=\"C_Cutoff\" value=\"&e;\"/></Tessaron>" },
    };

    for (const auto& [name, text] : cases)
    {
        SCOPED_TRACE (name);
        TessaronAudioProcessor processor;
        setNormalised (processor, "C_Cutoff", 0.0f);
        const auto file = midiFolder().getChildFile (processor.presetList.get()[0]);
        file.replaceWithData (text.data(), text.size());
        const auto before = snapshotOf (processor);

        process (processor, { { 0xc0, 0 } });

        EXPECT_FLOAT_EQ (valueOf (processor, "C_Cutoff"), 40.0f);
        EXPECT_EQ (processor.soundNames[0], "Init");
        EXPECT_EQ (processor.presetManager.currentPresetName.get(), "INIT");
        EXPECT_TRUE (snapshotOf (processor) == before);
    }
}

// Something other than a regular file in a listed preset's place is refused
// at once on the audio thread: no hang, no endless read, nothing changes.
TEST_F (ProgramChange, SpecialFilesLoadNothing)
{
    for (const auto& c : specialFileCases)
    {
        SCOPED_TRACE (c.name);
        TessaronAudioProcessor processor;
        ASSERT_TRUE (makeSpecialFile (c.kind, midiFolder().getChildFile (processor.presetList.get()[0])));
        const auto before = snapshotOf (processor);

        process (processor, { { 0xc0, 0 } });

        EXPECT_TRUE (snapshotOf (processor) == before);
        EXPECT_FALSE (processor.isSuspended());
    }
}

TEST_F (ProgramChange, FileRemovedSinceTheListWasMadeLoadsNothing)
{
    TessaronAudioProcessor processor;
    const auto before = snapshotOf (processor);
    midiFolder().getChildFile (processor.presetList.get()[1]).deleteFile();

    process (processor, { { 0xc0, 1 } });

    EXPECT_TRUE (snapshotOf (processor) == before);
}

TEST_F (ProgramChange, HandsTheRequestToAnOpenEditor)
{
    ProcessorWithEditor processor;
    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    ASSERT_NE (processor.getActiveEditor(), nullptr);
    const auto before = snapshotOf (processor);

    process (processor, { { 0xc0, 1 } });
    process (processor, { { 0xc4, 2 } });

    EXPECT_TRUE (snapshotOf (processor) == before) << "nothing loads before the editor's timer";
    EXPECT_EQ (processor.pendingPresetIndex.load(), 2) << "a later program change replaces the index";

    // What the editor's timer does with the request.
    processor.performPendingProgramChange();
    EXPECT_EQ (processor.pendingPresetIndex.load(), -1);

    const auto name = presetNameOf (processor, 2);
    EXPECT_FLOAT_EQ (valueOf (processor, "C_Cutoff"), cutoffs[name]);
    EXPECT_EQ (processor.soundNames[0], name);
    EXPECT_EQ (processor.presetManager.currentPresetName.get(), name);
}

TEST_F (ProgramChange, ANumberBeyondTheListIsHandedOverToo)
{
    ProcessorWithEditor processor;
    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());

    process (processor, { { 0xc0, 100 } });

    EXPECT_EQ (processor.pendingPresetIndex.load(), 100);
    EXPECT_EQ (processor.presetManager.getPresetFile (processor.presetList.get(), 100).getFullPathName(), "");
}

TEST_F (ProgramChange, ClosedEditorMeansImmediateLoadAgain)
{
    ProcessorWithEditor processor;
    processor.createEditorIfNeeded();
    delete processor.getActiveEditor();

    process (processor, { { 0xc0, 0 } });

    EXPECT_EQ (processor.pendingPresetIndex.load(), -1);
    EXPECT_EQ (processor.presetManager.currentPresetName.get(), presetNameOf (processor, 0));
}

// A request that the window was handed and did not carry out before it
// closed is carried out by the audio thread at the start of the next block,
// before that block's own program change: the order of program changes
// holds. Closing the window loads nothing on its own thread.
TEST_F (ProgramChange, RequestLeftByAClosedWindowComesBeforeTheNextBlocksOwn)
{
    for (const bool nextBlockHasItsOwn : { true, false })
    {
        SCOPED_TRACE (nextBlockHasItsOwn ? "with its own program change" : "without one");
        ProcessorWithEditor processor;
        processor.createEditorIfNeeded();
        ValuesSeen seen (processor, "C_Cutoff");

        process (processor, { { 0xc0, 1 } });
        const auto before = snapshotOf (processor);
        delete processor.getActiveEditor();
        EXPECT_TRUE (snapshotOf (processor) == before) << "the window's close loads nothing";

        if (nextBlockHasItsOwn)
            process (processor, { { 0xc0, 2 } });
        else
            process (processor, {});

        const auto first = cutoffs[presetNameOf (processor, 1)];
        const auto second = cutoffs[presetNameOf (processor, 2)];
        EXPECT_EQ (seen.get(), nextBlockHasItsOwn ? std::vector<float> ({ first, second }) : std::vector<float> ({ first }));
        EXPECT_EQ (processor.pendingPresetIndex.load(), -1);
        EXPECT_FALSE (processor.isSuspended());
    }
}

// A request still waiting when a new window opens is dropped, never carried
// out over what the user does in that window.
TEST_F (ProgramChange, RequestStillWaitingWhenANewWindowOpensIsDropped)
{
    ProcessorWithEditor processor;
    processor.createEditorIfNeeded();
    process (processor, { { 0xc0, 1 } });
    delete processor.getActiveEditor();
    const auto before = snapshotOf (processor);

    processor.createEditorIfNeeded();
    process (processor, {});
    processor.performPendingProgramChange();
    delete processor.getActiveEditor();
    process (processor, {});

    EXPECT_TRUE (snapshotOf (processor) == before);
    EXPECT_EQ (processor.pendingPresetIndex.load(), -1);
}

TEST_F (ProgramChange, RefreshingTheListSeesNewFiles)
{
    TessaronAudioProcessor processor;
    writeFile (midiFolder().getChildFile ("Delta.tpp"), presetText ({}, { { "C_Cutoff", 400.0f } }));
    EXPECT_EQ (processor.presetList.get().size(), 3);

    processor.refreshPresetList();

    EXPECT_EQ (processor.presetList.get().size(), 4);
    EXPECT_TRUE (processor.presetList.get().contains ("Delta.tpp"));
}
} // namespace

namespace
{
using namespace statetest;

// The program change is acted on first and the mapped controllers after it,
// before the snapshot: a block that holds both (the controller even ahead of
// the program change) plays the controller's value over the preset's.
TEST_F (ProgramChange, ControllersOfTheSameBlockWinOverThePreset)
{
    TessaronAudioProcessor processor;
    processor.prepareToPlay (44100.0, 512);
    processor.ccMapper.processMidiBuffer (midiWith ({ { 0xb0, 74, 0 } }));
    processor.ccMapper.learnParameter ("C_Cutoff");

    juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), 64);
    auto midi = midiWith ({ { 0xb0, 74, 127 }, { 0xc0, 0 }, { 0x90, 60, 100 } });
    processor.processBlock (buffer, midi);

    EXPECT_EQ (processor.presetManager.currentPresetName.get(), "Alpha") << "the preset was loaded";
    EXPECT_FLOAT_EQ (valueOf (processor, "C_Cutoff"), 18000.0f);

    int playing = 0;

    for (int index = 0; index < processor.synth.getNumVoices(); ++index)
    {
        auto& voice = *dynamic_cast<TessaronSynthVoice*> (processor.synth.getVoice (index));

        if (voice.getCurrentlyPlayingNote() == 60)
        {
            ++playing;
            EXPECT_FLOAT_EQ (voice.filterSnapshot[0].cutoff, 18000.0f) << "the note plays the controller's value";
            EXPECT_FLOAT_EQ (voice.cutoffGlide.current, 18000.0f);
        }
    }

    EXPECT_EQ (playing, 1);
}
} // namespace
