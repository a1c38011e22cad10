// The block in which a MIDI program change loads a preset at once on the
// audio thread (no editor open): the file's read and parse, the new state and
// the parameters' notifications all fall into that one block. Measured with
// the preset that the instrument itself writes and with hostile presets just
// under the preset files' size limit.

#include "engine/processor/TessaronAudioProcessor.h"
#include "vorn/core/RegularFileReader.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <string>

namespace
{
constexpr int blockSize = 512;

// Each hostile preset is a normal one filled up to just under the size
// limit of preset files: the first ones as found from outside, the last two
// with as much as the preset reader's limits let through.
enum class PresetKind
{
    normal, // a preset as "Save Preset" writes it
    nested, // filled up with elements nested 64 deep
    manyAttributes, // filled up with elements of 1024 attributes each
    unknownElements, // filled up with small elements of no meaning
    repeatedParameters, // filled up with entries of one parameter
    entityExpansion, // with an entity of 10 MB in its last element
    attributesWithinLimits, // elements of 32 attributes, 8 levels, 4096 items
    elementsWithinLimits // entries of one parameter, 4096 items
};

const char* nameOf (PresetKind kind)
{
    switch (kind)
    {
        case PresetKind::normal: return "normal preset";
        case PresetKind::nested: return "nested 64 deep";
        case PresetKind::manyAttributes: return "1024 attributes per element";
        case PresetKind::unknownElements: return "unknown elements";
        case PresetKind::repeatedParameters: return "one parameter repeated";
        case PresetKind::entityExpansion: return "entity of 10 MB";
        case PresetKind::attributesWithinLimits: return "32 attributes per element, 8 levels, 4096 items";
        case PresetKind::elementsWithinLimits: return "entries of one parameter, 4096 items";
    }

    return "";
}

// The elements and attributes of a preset as the instrument writes it (the
// state with 12 names, and one entry of 2 attributes per parameter), and the
// most that the preset reader takes.
constexpr int itemsWritten = 1 + 12 + 457 * 3;
constexpr int mostItems = 4096;

// Just under the largest preset file that is read at all.
const auto hostileFileSize = (size_t) getMaximumFileSize (FileKind::preset) - 64;

// The preset's text with copies of the unit (at most the given number), and
// then the last text, put in before the root's end tag, up to the hostile
// size less what is kept back.
std::string fillUp (const std::string& text,
                    const std::string& unit,
                    int mostUnits = std::numeric_limits<int>::max(),
                    const std::string& last = {},
                    size_t keptBack = 0)
{
    const auto end = text.rfind ("</");
    std::string filler;

    for (int units = 0; units < mostUnits && text.size() + filler.size() + unit.size() + last.size() + keptBack < hostileFileSize; ++units)
        filler += unit;

    return text.substr (0, end) + filler + last + text.substr (end);
}

// Elements nested the given number of levels below the root, each with the
// given number of attributes.
std::string nestedElements (int levels, int attributesPerElement)
{
    std::string startTag = "<n";

    for (int i = 0; i < attributesPerElement; ++i)
        startTag += " a" + std::to_string (i) + "=\"\"";

    startTag += ">";
    std::string text;

    for (int level = 0; level < levels; ++level)
        text += startTag;

    for (int level = 0; level < levels; ++level)
        text += "</n>";

    return text;
}

// A preset whose last element's attribute holds an entity of 10 MB, after a
// comment that fills the file up.
std::string presetWithEntity (const std::string& normal)
{
    std::string a (1000, 'a'), tenfold;

    for (int i = 0; i < 100; ++i)
        tenfold += "&a;";

    const auto declarations = "<!DOCTYPE Tessaron [<!ENTITY a \"" + a + "\"><!ENTITY b \"" + tenfold + "\"><!ENTITY c \""
                              + juce::String (tenfold).replace ("&a;", "&b;").toStdString() + "\">]>";
    const auto text = fillUp (normal, "<!-- filler -->", std::numeric_limits<int>::max(), "<x v=\"&c;\"/>", declarations.size());
    const auto afterDeclaration = text.find ("?>") + 2;
    return text.substr (0, afterDeclaration) + declarations + text.substr (afterDeclaration);
}

const std::string repeatedParameter = "<PARAM id=\"C_Cutoff\" value=\"100\"/>";

std::string presetText (PresetKind kind, const std::string& normal)
{
    constexpr int levelsWithinLimits = 7; // below the root

    switch (kind)
    {
        case PresetKind::normal: return normal;
        case PresetKind::nested: return fillUp (normal, nestedElements (63, 0));
        case PresetKind::manyAttributes: return fillUp (normal, nestedElements (1, 1024));
        case PresetKind::unknownElements: return fillUp (normal, "<x/>");
        case PresetKind::repeatedParameters: return fillUp (normal, repeatedParameter);
        case PresetKind::entityExpansion: return presetWithEntity (normal);
        case PresetKind::attributesWithinLimits:
            return fillUp (normal, nestedElements (levelsWithinLimits, 32), (mostItems - itemsWritten) / (levelsWithinLimits * 33));
        case PresetKind::elementsWithinLimits: return fillUp (normal, repeatedParameter, (mostItems - itemsWritten) / 3);
    }

    return normal;
}

struct ProgramChangeSetup
{
    explicit ProgramChangeSetup (PresetKind kind)
    {
        const auto folder = processor.presetManager.getPresetListFolder();
        folder.deleteRecursively();
        folder.createDirectory();

        const auto file = folder.getChildFile ("Preset.tpp");
        auto state = copyStateWithCurrentValues (processor.parameters);
        processor.putSoundNamesIntoTree (state);
        processor.presetManager.savePreset (state, file);

        const auto text = presetText (kind, file.loadFileAsString().toStdString());
        file.replaceWithData (text.data(), text.size());
        fileSize = (double) file.getSize();

        processor.refreshPresetList();
        processor.prepareToPlay (48000.0, blockSize);
        programChange.addEvent (juce::MidiMessage::programChange (1, 0), 0);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    TessaronAudioProcessor processor;
    juce::AudioBuffer<float> buffer { processor.getTotalNumOutputChannels(), blockSize };
    juce::MidiBuffer programChange;
    double fileSize = 0.0;
};

void programChangeBlock (benchmark::State& state)
{
    const auto kind = (PresetKind) state.range (0);
    ProgramChangeSetup setup (kind);

    for (auto _ : state)
    {
        setup.processor.processBlock (setup.buffer, setup.programChange);
        benchmark::DoNotOptimize (setup.buffer.getReadPointer (0)[0]);
    }

    // Whether the preset was read: a refused one leaves the preset's name.
    state.counters["loaded"] = setup.processor.presetManager.currentPresetName.get() == "Preset" ? 1 : 0;
    state.counters["file_bytes"] = setup.fileSize;
    state.SetLabel (nameOf (kind));
}
} // namespace

BENCHMARK (programChangeBlock)->ArgName ("preset")->DenseRange (0, (int) PresetKind::elementsWithinLimits)->Unit (benchmark::kMillisecond);
