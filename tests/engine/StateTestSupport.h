#pragma once

// Helpers shared by the tests of the state chunk, presets, program change and
// the controller map.

#include "engine/processor/TessaronAudioProcessor.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace statetest
{
inline juce::MemoryBlock chunkOf (TessaronAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

inline void setChunk (TessaronAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

inline std::string textOf (const juce::MemoryBlock& block)
{
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

// A chunk in the host layout around the text; the length field is the text's
// length unless given.
inline juce::MemoryBlock makeChunk (const std::string& text, long long lengthField = -1)
{
    const auto length = (juce::uint32) (lengthField < 0 ? (long long) text.size() : lengthField);
    juce::MemoryBlock block;
    block.append ("VC2!", 4);

    for (int i = 0; i < 4; ++i)
    {
        const auto byte = (char) (length >> (8 * i));
        block.append (&byte, 1);
    }

    block.append (text.data(), text.size());
    const char zero = 0;
    block.append (&zero, 1);
    return block;
}

// The text of the processor's chunk with the root element's tag changed, so
// that a test can edit chunks starting from a real one.
inline std::string chunkTextOf (TessaronAudioProcessor& processor)
{
    const auto block = chunkOf (processor);
    return std::string (static_cast<const char*> (block.getData()) + 8, block.getSize() - 9);
}

// Everything a chunk restores, plus the preset path that it must not touch.
struct StateSnapshot
{
    std::string chunk;
    juce::String presetPath;

    bool operator== (const StateSnapshot& other) const { return chunk == other.chunk && presetPath == other.presetPath; }
};

inline StateSnapshot snapshotOf (TessaronAudioProcessor& processor)
{
    return { textOf (chunkOf (processor)), processor.presetManager.currentPresetPath.get() };
}

inline juce::MidiBuffer midiWith (std::initializer_list<std::vector<juce::uint8>> messages)
{
    juce::MidiBuffer midi;
    int position = 0;

    for (const auto& bytes : messages)
        midi.addEvent (bytes.data(), (int) bytes.size(), position++);

    return midi;
}

inline float valueOf (TessaronAudioProcessor& processor, const juce::String& parameterID)
{
    return processor.parameters.getRawParameterValue (parameterID)->load();
}

inline float normalisedValueOf (TessaronAudioProcessor& processor, const juce::String& parameterID)
{
    return processor.parameters.getParameter (parameterID)->getValue();
}

inline void setNormalised (TessaronAudioProcessor& processor, const juce::String& parameterID, float value)
{
    processor.parameters.getParameter (parameterID)->setValueNotifyingHost (value);
}

// Removes the preset folders before and after each test, so that the tests of
// one process (which share a temporary home) do not see each other's files.
class PresetFolders : public ::testing::Test
{
protected:
    void SetUp() override { removeAll(); }
    void TearDown() override { removeAll(); }

    static void removeAll() { juce::File (presetRootPath).deleteRecursively(); }

    static juce::File root() { return juce::File (presetRootPath); }
    static juce::File midiFolder() { return root().getChildFile ("MIDI"); }

    static juce::File writeFile (const juce::File& file, const juce::String& text)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }
};

// A preset file body: the state tree with the given root attributes and
// PARAM values.
inline juce::String presetText (std::initializer_list<std::pair<const char*, const char*>> rootAttributes,
                                std::initializer_list<std::pair<const char*, float>> values,
                                const char* rootTag = "Tessaron")
{
    juce::XmlElement root (rootTag);

    for (const auto& [name, value] : rootAttributes)
        root.setAttribute (name, juce::String::fromUTF8 (value));

    for (const auto& [id, value] : values)
    {
        auto* param = root.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }

    return root.toString();
}
} // namespace statetest
