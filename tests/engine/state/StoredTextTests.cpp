// Text that comes from outside (file names above all) is written into chunks
// and presets as well-formed XML, and a state saved, restored and saved again
// is the same.

#include "engine/state/StateChunkFormat.h"
#include "engine/state/StateTree.h"
#include "tests/engine/StateTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{
using namespace statetest;

const std::string replacement = "\xef\xbf\xbd"; // U+FFFD in UTF-8

std::string repeated (const std::string& text, int times)
{
    std::string result;

    for (int i = 0; i < times; ++i)
        result += text;

    return result;
}

struct NameCase
{
    const char* label;
    std::string bytes; // as the file system holds the name
    std::string stored; // as chunks and presets hold it, in UTF-8

    // JUCE's own string functions step through bytes that are no UTF-8
    // otherwise than its decoder does, and so cut such a file name somewhere
    // else than before its extension; the preset name is still stored safely.
    bool presetNameIsTheFileName = true;
};

const NameCase nameCases[] = {
    { "control byte", "a\x01z", "a" + replacement + "z" },
    { "bytes that are no UTF-8", "a\xff\xfe", "a" + replacement + replacement, false },
    { "U+FFFE", "a\xef\xbf\xbe", "a" + replacement },
    { "lone surrogate", "s\xed\xa0\x80", "s" + replacement },
    { "tab and line feed", "a\tb\nc", "a\tb\nc" },
    { "markup characters", "<\"&'>", "<\"&'>" },
    { "long name", std::string (251, 'n'), std::string (251, 'n') },
    { "long name beyond ASCII", repeated ("\xf0\x9f\x8e\xb9", 62), repeated ("\xf0\x9f\x8e\xb9", 62) },
};

juce::String fromBytes (const std::string& bytes)
{
    return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
}

// A chunk's text must be a document that reads again.
void expectReadable (const juce::MemoryBlock& chunk)
{
    EXPECT_NE (StateChunkFormat::read (chunk.getData(), (int) chunk.getSize()), nullptr) << textOf (chunk);
}

class StoredText : public PresetFolders
{
};

// A preset file whose name holds the text is picked by program change (it is
// found by its name on disk) and names the state; the chunk that holds that
// name, and the sound name of a part, restores the whole state and is the
// same when saved again.
TEST_F (StoredText, FileNamesThroughProgramChangeAndChunks)
{
    for (const auto& c : nameCases)
    {
        SCOPED_TRACE (c.label);
        removeAll();
        midiFolder().createDirectory();
        std::ofstream (midiFolder().getFullPathName().toStdString() + "/" + c.bytes + ".tpp", std::ios::binary)
            << presetText ({}, { { "C_Cutoff", 123.0f } });

        TessaronAudioProcessor processor;
        juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), 32);
        auto midi = midiWith ({ { 0xc0, 0 } });
        processor.processBlock (buffer, midi);
        ASSERT_FLOAT_EQ (valueOf (processor, "C_Cutoff"), 123.0f) << "the file is found by its own name";

        processor.soundNames.set (3, fromBytes (c.bytes));
        const auto saved = chunkOf (processor);
        expectReadable (saved);

        TessaronAudioProcessor restored;
        setChunk (restored, saved);
        EXPECT_FLOAT_EQ (valueOf (restored, "C_Cutoff"), 123.0f);
        if (c.presetNameIsTheFileName)
        {
            EXPECT_EQ (restored.presetManager.currentPresetName.get(), fromBytes (c.stored));
        }

        EXPECT_EQ (restored.soundNames[3], fromBytes (c.stored));
        EXPECT_EQ (textOf (chunkOf (restored)), textOf (saved));
    }
}

// The sound names that a preset holds as root attributes.
TEST_F (StoredText, SoundNamesThroughPresetFiles)
{
    root().createDirectory();

    for (const auto& c : nameCases)
    {
        SCOPED_TRACE (c.label);
        TessaronAudioProcessor processor;
        processor.parameters.state.setProperty ("C_Sound_Name", fromBytes (c.bytes), nullptr);
        const auto file = root().getChildFile ("names.tpp");
        ASSERT_TRUE (processor.presetManager.savePreset (copyStateWithCurrentValues (processor.parameters), file).wasOk());

        TessaronAudioProcessor restored;
        ASSERT_TRUE (restored.presetManager.loadPreset (file, restored.parameters).wasOk());
        EXPECT_EQ (restored.parameters.state.getProperty ("C_Sound_Name").toString(), fromBytes (c.stored));

        juce::MemoryBlock first;
        file.loadFileAsData (first);
        ASSERT_TRUE (restored.presetManager.savePreset (copyStateWithCurrentValues (restored.parameters), file).wasOk());
        juce::MemoryBlock second;
        file.loadFileAsData (second);
        EXPECT_EQ (textOf (second), textOf (first));
    }
}
} // namespace
