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

//==============================================================================
// A name read from outside is cut to the length of a name that a person
// types, on a character boundary, wherever it comes from; the state that
// keeps it, and every chunk and preset saved from it, hold the cut name.
struct LongNameCase
{
    const char* label;
    std::string name; // in UTF-8
    std::string kept;
};

const LongNameCase longNameCases[] = {
    { "10,000 letters", std::string (10000, 'k'), std::string (256, 'k') },
    { "just too long", std::string (257, 'k'), std::string (256, 'k') },
    { "exactly as long as a name may be", std::string (256, 'k'), std::string (256, 'k') },
    { "four-byte characters", repeated ("\xf0\x9f\x8e\xb9", 300), repeated ("\xf0\x9f\x8e\xb9", 256) },
    { "mixed widths", "a" + repeated ("\xe2\x98\x83", 300), "a" + repeated ("\xe2\x98\x83", 255) },
};

std::string escapedForXml (const std::string& text)
{
    return juce::String::fromUTF8 (text.data(), (int) text.size()).replace ("&", "&amp;").replace ("\"", "&quot;").replace ("<", "&lt;").toStdString();
}

// Where a name comes in: each source sets part 0's sound name, or the
// preset name, from the given name and returns the name the processor keeps.
struct NameSource
{
    const char* label;
    juce::String (*readName) (const std::string& name);
};

juce::String soundNameElementOfAChunk (const std::string& name)
{
    TessaronAudioProcessor processor;
    setChunk (processor, makeChunk ("<Tessaron><C_Sound_Name C_Sound_Name=\"" + escapedForXml (name) + "\"/></Tessaron>"));
    return processor.soundNames[0];
}

juce::String presetNameElementOfAChunk (const std::string& name)
{
    TessaronAudioProcessor processor;
    setChunk (processor, makeChunk ("<Tessaron><Preset_Name Preset_Name=\"" + escapedForXml (name) + "\"/></Tessaron>"));
    return processor.presetManager.currentPresetName.get();
}

// The state's own sound-name attribute, which the chunk and presets carry
// again.
juce::String rootAttributeOfAChunk (const std::string& name)
{
    TessaronAudioProcessor processor;
    setChunk (processor, makeChunk ("<Tessaron C_Sound_Name=\"" + escapedForXml (name) + "\"/>"));
    return processor.parameters.state.getProperty ("C_Sound_Name").toString();
}

juce::String rootAttributeOfAProgramChangePreset (const std::string& name)
{
    juce::File (presetRootPath).deleteRecursively();
    const auto file = juce::File (presetRootPath).getChildFile ("MIDI").getChildFile ("Long.tpp");
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<Tessaron C_Sound_Name=\"" + escapedForXml (name) + "\"/>");

    TessaronAudioProcessor processor;
    juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), 32);
    auto midi = midiWith ({ { 0xc0, 0 } });
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.parameters.state.getProperty ("C_Sound_Name").toString(), processor.soundNames[0]);
    return processor.soundNames[0];
}

juce::String rootAttributeOfTheDefaultPreset (const std::string& name)
{
    juce::File (presetRootPath).deleteRecursively();
    const auto file = juce::File (presetRootPath).getChildFile ("User_Default.tpp");
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<Tessaron C_Sound_Name=\"" + escapedForXml (name) + "\"/>");

    TessaronAudioProcessor processor;
    return processor.soundNames[0];
}

const NameSource nameSources[] = {
    { "sound-name element of a chunk", soundNameElementOfAChunk },
    { "preset-name element of a chunk", presetNameElementOfAChunk },
    { "sound-name attribute of a chunk's state", rootAttributeOfAChunk },
    { "sound-name attribute of a program-change preset", rootAttributeOfAProgramChangePreset },
    { "sound-name attribute of the default preset", rootAttributeOfTheDefaultPreset },
};

TEST_F (StoredText, NamesFromOutsideAreCutToTheLengthOfAName)
{
    for (const auto& source : nameSources)
    {
        for (const auto& c : longNameCases)
        {
            SCOPED_TRACE (std::string (source.label) + ", " + c.label);
            EXPECT_EQ (source.readName (c.name), fromBytes (c.kept));
        }
    }
}

// Entities of a chunk can make a name of megabytes from a small chunk.
TEST_F (StoredText, NameThatEntitiesMakeLongIsCut)
{
    std::string tenfold;

    for (int i = 0; i < 10; ++i)
        tenfold += "&a;";

    const auto chunk = makeChunk ("<!DOCTYPE Tessaron [<!ENTITY a \"" + std::string (1000, 'e') + "\"><!ENTITY b \"" + tenfold
                                  + "\"><!ENTITY c \"" + juce::String (tenfold).replace ("&a;", "&b;").toStdString() + "\">]>"
                                  + "<Tessaron C_Sound_Name=\"&c;\"><C_Sound_Name C_Sound_Name=\"&c;\"/><Preset_Name Preset_Name=\"&c;\"/></Tessaron>");
    ASSERT_LT (chunk.getSize(), 2000u);

    TessaronAudioProcessor processor;
    setChunk (processor, chunk);

    const juce::String kept (std::string (256, 'e'));
    EXPECT_EQ (processor.soundNames[0], kept);
    EXPECT_EQ (processor.presetManager.currentPresetName.get(), kept);
    EXPECT_EQ (processor.parameters.state.getProperty ("C_Sound_Name").toString(), kept);
    EXPECT_LT (chunkOf (processor).getSize(), 40000u) << "the next chunk holds the cut names";
}
} // namespace
