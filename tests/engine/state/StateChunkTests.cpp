// The plug-in state chunk: what getStateInformation writes and what
// setStateInformation restores or refuses.

#include "tests/engine/StateTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

namespace
{
using namespace statetest;

// Twelve names, one per part, chosen to hold quotes, angle brackets, ampersands, non-ASCII, an
// empty name, control characters and padding, so any escaping fault in the chunk shows up.
const juce::StringArray unusualNames { "Kick \"A\" <1>", "Snare & Rim", "Ümlaut ☃", "", "Tab\tand\nnewline", "'single'", "x", "y", "z", "0", "   spaces   ", "last" };

// The controller message with value 0 comes first, so that learnParameter binds the parameter to
// controller number `controller`; ByteLayout shows the result as <C_Cutoff cc="74"/>.
void learn (TessaronAudioProcessor& processor, const juce::String& parameterID, int controller)
{
    processor.ccMapper.processMidiBuffer (midiWith ({ { 0xb0, (juce::uint8) controller, 0 } }));
    processor.ccMapper.learnParameter (parameterID);
}

// Gives every parameter, the output mode, the names, the map and the preset
// name values that differ from a fresh processor's.
void fillWholeState (TessaronAudioProcessor& processor)
{
    // The fixed seed makes every run give the parameters the same values.
    juce::Random random (42);

    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());

    processor.multiOutput = true;
    processor.soundNames.setAll (unusualNames);
    learn (processor, "C_Cutoff", 74);
    // B_Level and Output_Amplitude both go to controller 7, so the map also holds two parameters
    // on one controller.
    learn (processor, "B_Level", 7);
    learn (processor, "Output_Amplitude", 7);
    processor.presetManager.currentPresetName = "My <Preset> & \"Co\"";
    processor.presetManager.currentPresetPath = "/some/where/My.tpp";
}

// Each normalised value is converted to its plain value, so mismatches are reported in the
// parameter's own units; the cast assumes that every parameter is ranged.
std::vector<float> parameterValues (TessaronAudioProcessor& processor)
{
    std::vector<float> values;

    for (auto* parameter : processor.getParameters())
        values.push_back (static_cast<juce::RangedAudioParameter*> (parameter)->convertFrom0to1 (parameter->getValue()));

    return values;
}

std::string mapXmlOf (TessaronAudioProcessor& processor)
{
    // One line without a header, so two maps can be compared as plain strings.
    return processor.ccMapper.createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()).toStdString();
}

TEST (StateChunk, RoundTripRestoresTheWholeState)
{
    TessaronAudioProcessor source;
    fillWholeState (source);

    TessaronAudioProcessor restored;
    // The chunk does not carry the preset path: the path set here must still be there after the
    // chunk is read.
    restored.presetManager.currentPresetPath = "/kept/path.tpp";
    setChunk (restored, chunkOf (source));

    const auto expected = parameterValues (source);
    const auto actual = parameterValues (restored);
    // One value per parameter; 457 is the parameter count that this and later tests rely on.
    ASSERT_EQ (actual.size(), 457u);

    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ (actual[i], expected[i]) << "parameter " << i;

    EXPECT_TRUE (restored.multiOutput.load());
    EXPECT_EQ (restored.soundNames.getAll(), unusualNames);
    EXPECT_EQ (mapXmlOf (restored), mapXmlOf (source));
    EXPECT_EQ (restored.presetManager.currentPresetName.get(), "My <Preset> & \"Co\"");
    EXPECT_EQ (restored.presetManager.currentPresetPath.get(), "/kept/path.tpp");

    // And the restored processor writes the same chunk again.
    EXPECT_EQ (textOf (chunkOf (restored)), textOf (chunkOf (source)));
}

TEST (StateChunk, ByteLayout)
{
    TessaronAudioProcessor processor;
    learn (processor, "C_Cutoff", 74);
    const auto block = chunkOf (processor);
    const auto bytes = textOf (block);

    ASSERT_GT (bytes.size(), 9u);
    // The chunk is 4 magic bytes, a 4-byte little-endian length, that many bytes of text, and one
    // terminating zero. For example, text of 1000 bytes gives a 1009-byte chunk, which is why the
    // length is the size minus 9.
    EXPECT_EQ (bytes.substr (0, 4), "VC2!");
    const auto length = juce::ByteOrder::littleEndianInt (bytes.data() + 4);
    EXPECT_EQ (length, bytes.size() - 9);
    EXPECT_EQ (bytes.back(), '\0');

    const auto text = bytes.substr (8, length);
    EXPECT_EQ (text.find ('\0'), std::string::npos);
    EXPECT_EQ (text.find ('\n'), std::string::npos);
    // rfind with position 0 is a prefix test: the text must start exactly with the root tag.
    EXPECT_EQ (text.rfind ("<Tessaron>", 0), 0u) << "no declaration, and a fresh tree has no attributes";

    // The appended elements follow the parameters, in this order.
    std::string tail = "<multiOutState multiOutState=\"0\"/>";

    // The twelve part keys in their written order; each sound name element uses the key both as
    // tag and as attribute, with the fresh value "Init".
    for (const auto* key : { "C", "C_Sharp", "D", "D_Sharp", "E", "F", "F_Sharp", "G", "G_Sharp", "A", "A_Sharp", "B" })
        tail += std::string ("<") + key + "_Sound_Name " + key + "_Sound_Name=\"Init\"/>";

    tail += "<Tessaron_MIDI_MAP><C_Cutoff cc=\"74\"/></Tessaron_MIDI_MAP><Preset_Name Preset_Name=\"INIT\"/></Tessaron>";
    ASSERT_GE (text.size(), tail.size());
    EXPECT_EQ (text.substr (text.size() - tail.size()), tail);

    const auto params = juce::parseXML (juce::String (text));
    ASSERT_NE (params, nullptr);
    // 457 PARAM entries plus 15 appended elements: the output mode, 12 sound names, the controller
    // map and the preset name.
    EXPECT_EQ (params->getNumChildElements(), 457 + 15);

    // One PARAM element per parameter, in the order JUCE's parameter store
    // keeps them, before the appended elements.
    std::set<juce::String> ids;

    for (int i = 0; i < 457; ++i)
    {
        const auto* param = params->getChildElement (i);
        EXPECT_EQ (param->getTagName(), "PARAM");
        ids.insert (param->getStringAttribute ("id"));
        // Every id must name a real parameter of the store, and the set size below shows that none
        // repeats.
        EXPECT_NE (processor.parameters.getParameter (param->getStringAttribute ("id")), nullptr);
    }

    EXPECT_EQ (ids.size(), 457u);
    // A default value is written with a decimal point, as "220.0", not as "220".
    EXPECT_NE (text.find ("<PARAM id=\"C_Carrier_Freq\" value=\"220.0\"/>"), std::string::npos);
}

TEST (StateChunk, ReadsChunksThatJuceWritesWithADeclaration)
{
    TessaronAudioProcessor processor;
    // Switching the output mode to 1 in the text gives a change that can be seen once the declared
    // chunk is read back.
    const auto xml = juce::parseXML (juce::String (chunkTextOf (processor)).replace ("multiOutState=\"0\"", "multiOutState=\"1\""));
    ASSERT_NE (xml, nullptr);

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    // copyXmlToBinary puts a declaration at the start of the text, just after the 8-byte header;
    // the check makes sure the case under test really has one.
    ASSERT_EQ (juce::String (static_cast<const char*> (block.getData()) + 8, 5), "<?xml");

    setChunk (processor, block);
    EXPECT_TRUE (processor.multiOutput.load());
}

//==============================================================================
juce::MemoryBlock bytes (std::initializer_list<int> values)
{
    juce::MemoryBlock block;

    for (auto value : values)
    {
        // Each value becomes one byte, so that a header can be spelled out field by field, as the
        // "eight bytes" case does.
        const auto byte = (char) value;
        block.append (&byte, 1);
    }

    return block;
}

// Builds depth empty elements nested inside each other, followed by an output mode element. With
// depth 100000, as used below, the whole chunk must be refused.
std::string deeplyNested (int depth)
{
    std::string text = "<Tessaron>";

    for (int i = 0; i < depth; ++i)
        text += "<a>";

    for (int i = 0; i < depth; ++i)
        text += "</a>";

    return text + "<multiOutState multiOutState=\"1\"/></Tessaron>";
}

TEST (StateChunk, UnreadableChunksChangeNothing)
{
    TessaronAudioProcessor processor;
    // Every field differs from a fresh processor's, so a chunk that reset the state to defaults
    // would also be caught by the snapshot.
    fillWholeState (processor);
    const auto before = snapshotOf (processor);

    const auto valid = chunkTextOf (processor);
    // Read as a chunk, this text would turn the output mode off and rename the preset, so a
    // malformed case that slipped through would change the snapshot.
    const std::string changing = "<Tessaron><multiOutState multiOutState=\"0\"/><Preset_Name Preset_Name=\"changed\"/></Tessaron>";
    auto wrongMagic = makeChunk (changing);
    // Only the fourth magic byte is changed; the length and text stay valid, so only the magic
    // check can refuse this chunk.
    static_cast<char*> (wrongMagic.getData())[3] = '?';

    struct Case
    {
        const char* name;
        juce::MemoryBlock chunk;
    };

    const Case cases[] = {
        { "empty", {} },
        { "one byte", bytes ({ 'V' }) },
        { "eight bytes", bytes ({ 'V', 'C', '2', '!', 1, 0, 0, 0 }) },
        { "wrong magic", wrongMagic },
        { "length 0", makeChunk (changing, 0) },
        { "not XML", makeChunk ("this is not XML") },
        { "unclosed element", makeChunk ("<Tessaron><multiOutState multiOutState=\"0\"/>") },
        { "cut in the middle", makeChunk (valid.substr (0, valid.size() / 2)) },
        { "text cut by the length field", makeChunk (changing, (long long) changing.size() - 12) },
        { "invalid UTF-8", makeChunk ("<Tessaron><Preset_Name Preset_Name=\"\xff\xfe\"/></Tessaron>") },
        { "overlong UTF-8", makeChunk ("<Tessaron><Preset_Name Preset_Name=\"\xc0\xbc\"/></Tessaron>") },
        { "UTF-8 cut at the end", makeChunk ("<Tessaron><Preset_Name Preset_Name=\"changed\"/></Tessaron>\xf0\x9f") },
        { "deeply nested", makeChunk (deeplyNested (100000)) },
        { "entity declarations",
          makeChunk ("<!DOCTYPE t [<!ENTITY a \"&a;&a;\">]><Tessaron><Preset_Name Preset_Name=\"&a;\"/></Tessaron>") },
        { "unterminated character reference", makeChunk ("<Tessaron><Preset_Name Preset_Name=\"&#x") },
        { "only a declaration", makeChunk ("<?xml version=\"1.0\"?>") },
    };

    for (const auto& c : cases)
    {
        setChunk (processor, c.chunk);
        EXPECT_TRUE (snapshotOf (processor) == before) << c.name;
    }

    // Null data with a non-zero size must be refused before anything is read from it.
    processor.setStateInformation (nullptr, 100);
    EXPECT_TRUE (snapshotOf (processor) == before);
}

TEST (StateChunk, LengthFieldBeyondTheDataReadsUpToTheEnd)
{
    TessaronAudioProcessor processor;
    const std::string text = "<Tessaron><Preset_Name Preset_Name=\"long\"/></Tessaron>";

    // Every length is longer than the text. As signed 32-bit numbers, the first three are the
    // largest positive value, the smallest negative value and -1. In each case the whole text is
    // still read and the name becomes "long".
    for (long long length : { 0x7fffffffLL, 0x80000000LL, 0xffffffffLL, (long long) text.size() + 1 })
    {
        processor.presetManager.currentPresetName = "before";
        setChunk (processor, makeChunk (text, length));
        EXPECT_EQ (processor.presetManager.currentPresetName.get(), "long") << length;
    }
}

//==============================================================================
struct ElementCase
{
    const char* name;
    std::string elements; // appended to an empty state tree
    // The processor starts with multi output on, so a case that keeps the mode is told apart from
    // one that turns it off.
    bool expectMultiOutput;
};

TEST (StateChunk, OutputModeElement)
{
    // Taken together, these cases show the rules: the tag is matched without regard to letter
    // case, but the attribute is matched exactly. A missing attribute, text or a negative number
    // turns the mode off, while any positive number turns it on. Only the first of two elements is
    // read.
    const ElementCase cases[] = {
        { "missing element keeps the current mode", "", true },
        { "element without attribute turns it off", "<multiOutState/>", false },
        { "0 turns it off", "<multiOutState multiOutState=\"0\"/>", false },
        { "2 turns it on", "<multiOutState multiOutState=\"2\"/>", true },
        { "negative turns it off", "<multiOutState multiOutState=\"-1\"/>", false },
        { "text turns it off", "<multiOutState multiOutState=\"yes\"/>", false },
        { "tag in other letter case is found", "<MULTIOUTSTATE multiOutState=\"0\"/>", false },
        { "attribute in other letter case is not", "<multiOutState MULTIOUTSTATE=\"1\"/>", false },
        { "first of two elements counts", "<multiOutState multiOutState=\"0\"/><multiOutState multiOutState=\"1\"/>", false },
    };

    for (const auto& c : cases)
    {
        TessaronAudioProcessor processor;
        processor.multiOutput = true;
        setChunk (processor, makeChunk ("<Tessaron>" + c.elements + "</Tessaron>"));
        EXPECT_EQ (processor.multiOutput.load(), c.expectMultiOutput) << c.name;
    }
}

TEST (StateChunk, SoundNameAndPresetNameElements)
{
    TessaronAudioProcessor processor;
    processor.soundNames.setAll (unusualNames);
    processor.presetManager.currentPresetName = "kept";

    // The lower-case tag is still found and sets part 0. D_Sound_Name has no attribute, so part 2
    // becomes empty. All other parts, and the preset name, keep what they held.
    setChunk (processor, makeChunk ("<Tessaron><c_sound_name C_Sound_Name=\"first\"/><D_Sound_Name/></Tessaron>"));

    auto expected = unusualNames;
    expected.set (0, "first");
    expected.set (2, "");
    EXPECT_EQ (processor.soundNames.getAll(), expected);
    EXPECT_EQ (processor.presetManager.currentPresetName.get(), "kept");

    // A Preset_Name element without its attribute empties the name; a missing element keeps it.
    setChunk (processor, makeChunk ("<Tessaron><Preset_Name/></Tessaron>"));
    EXPECT_EQ (processor.presetManager.currentPresetName.get(), "");
}

TEST (StateChunk, ElementNamesWinOverRootAttributes)
{
    TessaronAudioProcessor processor;
    setChunk (processor, makeChunk ("<Tessaron C_Sound_Name=\"attribute\"><C_Sound_Name C_Sound_Name=\"element\"/></Tessaron>"));

    EXPECT_EQ (processor.soundNames[0], "element");
    // The root attribute is kept as a property of the state tree, while the part's name is taken
    // from the element.
    EXPECT_EQ (processor.parameters.state.getProperty ("C_Sound_Name").toString(), "attribute");

    // The appended elements never become part of the state tree.
    EXPECT_FALSE (processor.parameters.state.getChildWithName ("C_Sound_Name").isValid());
}

TEST (StateChunk, ControllerMapElement)
{
    TessaronAudioProcessor processor;
    learn (processor, "C_Cutoff", 74);

    setChunk (processor, makeChunk ("<Tessaron></Tessaron>"));
    EXPECT_EQ (processor.ccMapper.getNumBindings(), 1) << "missing element leaves the map";

    // The map is replaced as written: the lower-case tag is kept, and so is a binding whose
    // parameter does not exist.
    setChunk (processor, makeChunk ("<Tessaron><tessaron_midi_map><B_Level cc=\"7\"/><Nothing cc=\"8\"/></tessaron_midi_map></Tessaron>"));
    EXPECT_EQ (mapXmlOf (processor), "<tessaron_midi_map><B_Level cc=\"7\"/><Nothing cc=\"8\"/></tessaron_midi_map>");

    setChunk (processor, makeChunk ("<Tessaron><Tessaron_MIDI_MAP/></Tessaron>"));
    EXPECT_EQ (processor.ccMapper.getNumBindings(), 0) << "an element without children empties the map";
}

TEST (StateChunk, ReplacesTheParameterState)
{
    TessaronAudioProcessor processor;
    setNormalised (processor, "C_Cutoff", 0.0f);

    // The root tag is Other, and its attribute still becomes a property of the state.
    setChunk (processor, makeChunk ("<Other C_Sound_Name=\"Kick\"><PARAM id=\"C_Cutoff\" value=\"1000\"/></Other>"));

    EXPECT_FLOAT_EQ (valueOf (processor, "C_Cutoff"), 1000.0f);
    EXPECT_EQ (processor.parameters.state.getType().toString(), "Tessaron") << "any root tag is read, the state keeps its own";
    EXPECT_EQ (processor.parameters.state.getProperty ("C_Sound_Name").toString(), "Kick");
}

std::string lowerCase (std::string text)
{
    // Each character is passed to std::tolower as an unsigned char, because a negative value, such
    // as a byte of UTF-8 text, is not a valid argument.
    std::transform (text.begin(), text.end(), text.begin(), [] (char c)
                    { return (char) std::tolower ((unsigned char) c); });
    return text;
}

size_t occurrences (const std::string& text, const std::string& part)
{
    size_t count = 0;

    // The search resumes one character after each match, so overlapping matches count: "aa" occurs
    // twice in "aaa".
    for (auto at = text.find (part); at != std::string::npos; at = text.find (part, at + 1))
        ++count;

    return count;
}

// What comes from outside is made tidy once, when it is read: the state then
// holds each parameter once and one controller map, and saving and restoring
// it gives the same chunk again.
TEST (StateChunk, StateFromOutsideIsTidiedWhenRead)
{
    const struct
    {
        const char* name;
        std::string children;
        float expectedCutoff;
        const char* expectedMap;
        bool expectMultiOutput;
    } cases[] = {
        { "the last of two entries of a parameter wins and is kept alone",
          "<PARAM id=\"C_Cutoff\" value=\"100\"/><PARAM id=\"C_Cutoff\" value=\"200\"/>",
          200.0f,
          "",
          false },
        { "the same in an element of another type", "<PARAM id=\"C_Cutoff\" value=\"100\"/><Other id=\"C_Cutoff\" value=\"300\"/>", 300.0f, "", false },
        { "an entry without id is dropped", "<PARAM value=\"5\"/><PARAM/><PARAM id=\"C_Cutoff\" value=\"400\"/>", 400.0f, "", false },
        { "the first of two maps is the map, the other is dropped",
          "<Tessaron_MIDI_MAP><C_Level cc=\"1\"/></Tessaron_MIDI_MAP><tessaron_midi_map><C_Level cc=\"2\"/></tessaron_midi_map>",
          11000.0f,
          "<Tessaron_MIDI_MAP><C_Level cc=\"1\"/></Tessaron_MIDI_MAP>",
          false },
        { "the first of two output modes counts, the other is dropped",
          "<multiOutState multiOutState=\"1\"/><MultiOutState multiOutState=\"0\"/>",
          11000.0f,
          "",
          true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TessaronAudioProcessor processor;
        setChunk (processor, makeChunk ("<Tessaron>" + c.children + "</Tessaron>"));
        EXPECT_FLOAT_EQ (valueOf (processor, "C_Cutoff"), c.expectedCutoff);
        EXPECT_EQ (processor.multiOutput.load(), c.expectMultiOutput);

        if (*c.expectedMap != 0)
        {
            EXPECT_EQ (mapXmlOf (processor), c.expectedMap);
        }

        const auto savedChunk = chunkOf (processor);
        const auto saved = textOf (savedChunk);
        // The saved chunk holds one entry for C_Cutoff and one id per parameter (457), and only
        // one map and one output mode element in any letter case.
        EXPECT_EQ (occurrences (saved, "id=\"C_Cutoff\""), 1u);
        EXPECT_EQ (occurrences (saved, " id=\""), 457u);
        EXPECT_EQ (occurrences (lowerCase (saved), "<tessaron_midi_map"), 1u);
        EXPECT_EQ (occurrences (lowerCase (saved), "<multioutstate"), 1u);

        TessaronAudioProcessor restored;
        setChunk (restored, savedChunk);
        // Saving the restored state must give the same bytes again, so the tidying is complete
        // after one read.
        EXPECT_EQ (textOf (chunkOf (restored)), saved);
        EXPECT_EQ (restored.multiOutput.load(), c.expectMultiOutput);
    }
}

// A preset may hold elements named like the chunk's own; they would be
// written into the chunk before the real ones and be read in their place.
TEST (StateChunk, ElementsOfAPresetNamedLikeTheChunksOwnAreDropped)
{
    TessaronAudioProcessor processor;
    learn (processor, "C_Cutoff", 74);
    processor.soundNames.set (0, "Kick");
    processor.presetManager.currentPresetName = "Mine";

    const auto file = juce::File (presetRootPath).getChildFile ("Odd.tpp");
    file.getParentDirectory().createDirectory();
    // The preset holds a map, a sound name, a preset name and an output mode element, named just
    // like the elements that the chunk appends itself.
    file.replaceWithText ("<Tessaron><PARAM id=\"C_Level\" value=\"-12\"/><Tessaron_MIDI_MAP><C_Level cc=\"9\"/></Tessaron_MIDI_MAP>"
                          "<C_Sound_Name C_Sound_Name=\"Other\"/><Preset_Name Preset_Name=\"Other\"/><multiOutState multiOutState=\"1\"/></Tessaron>");
    ASSERT_TRUE (processor.presetManager.loadPreset (file, processor.parameters).wasOk());
    file.deleteFile();
    // The preset's parameter value is applied, so the load really took effect.
    EXPECT_FLOAT_EQ (valueOf (processor, "C_Level"), -12.0f);

    TessaronAudioProcessor restored;
    setChunk (restored, chunkOf (processor));
    // The chunk carries the processor's own map (C_Cutoff on 74), name "Kick", preset name "Mine"
    // and output mode off, not the preset's.
    EXPECT_EQ (mapXmlOf (restored), mapXmlOf (processor));
    EXPECT_EQ (restored.soundNames[0], "Kick");
    EXPECT_EQ (restored.presetManager.currentPresetName.get(), "Mine");
    EXPECT_FALSE (restored.multiOutput.load());
    EXPECT_EQ (textOf (chunkOf (restored)), textOf (chunkOf (processor)));
}

// Numbers with exponents far beyond a double's are read without overflow:
// held at the end of the range, or 0.
TEST (StateChunk, NumbersWithLongExponents)
{
    TessaronAudioProcessor processor;
    setChunk (processor, makeChunk ("<Tessaron><PARAM id=\"C_Level\" value=\"1e99999999999999999999\"/>"
                                    "<PARAM id=\"D_Level\" value=\"-1e99999999999999999999\"/>"
                                    "<PARAM id=\"E_Level\" value=\"1e-99999999999999999999\"/>"
                                    "<multiOutState multiOutState=\"99999999999999999999\"/></Tessaron>"));

    // 12 and -70 are the top and bottom of C_Level's range, as the other tests show. A huge
    // negative exponent gives 0, and the huge output mode number counts as on.
    EXPECT_FLOAT_EQ (valueOf (processor, "C_Level"), 12.0f);
    EXPECT_FLOAT_EQ (valueOf (processor, "D_Level"), -70.0f);
    EXPECT_FLOAT_EQ (valueOf (processor, "E_Level"), 0.0f);
    EXPECT_TRUE (processor.multiOutput.load());
}

TEST (StateChunk, ValuesThatAreNotNumbersGiveTheDefault)
{
    TessaronAudioProcessor processor;
    setNormalised (processor, "C_Cutoff", 0.0f);
    setNormalised (processor, "D_Cutoff", 0.0f);

    // NaN gives the default even in an element that is not named PARAM, since such elements are
    // also read as entries.
    setChunk (processor, makeChunk ("<Tessaron><PARAM id=\"C_Cutoff\" value=\"nan\"/><NOT_A_PARAM id=\"D_Cutoff\" value=\"-NaN\"/>"
                                    "<PARAM id=\"C_Level\" value=\"-inf\"/><PARAM id=\"D_Level\" value=\"1e999\"/></Tessaron>"));

    EXPECT_FLOAT_EQ (valueOf (processor, "C_Cutoff"), 11000.0f);
    EXPECT_FLOAT_EQ (valueOf (processor, "D_Cutoff"), 11000.0f);
    // Infinities do not give the default; they are held at the ends of the range, -70 and 12.
    EXPECT_FLOAT_EQ (valueOf (processor, "C_Level"), -70.0f);
    EXPECT_FLOAT_EQ (valueOf (processor, "D_Level"), 12.0f);
}
} // namespace

namespace
{
// JUCE's parameter store gives a parameter that a restored state lacks its
// default value, and the next chunk carries that value.
TEST (StateChunk, ParametersMissingFromAChunkTakeTheirDefault)
{
    TessaronAudioProcessor processor;
    // The processor and the restored one both set D_Cutoff to 0 first, so the 11000 read back can
    // only come from the default that the chunk carries.
    statetest::setNormalised (processor, "D_Cutoff", 0.0f);

    statetest::setChunk (processor, statetest::makeChunk ("<Tessaron><PARAM id=\"C_Cutoff\" value=\"500\"/></Tessaron>"));
    EXPECT_FLOAT_EQ (statetest::valueOf (processor, "D_Cutoff"), 11000.0f);

    TessaronAudioProcessor restored;
    statetest::setNormalised (restored, "D_Cutoff", 0.0f);
    statetest::setChunk (restored, statetest::chunkOf (processor));

    EXPECT_FLOAT_EQ (statetest::valueOf (restored, "C_Cutoff"), 500.0f);
    EXPECT_FLOAT_EQ (statetest::valueOf (restored, "D_Cutoff"), 11000.0f);
}
} // namespace

namespace
{
using namespace statetest;

juce::var liveValueOf (TessaronAudioProcessor& processor, const juce::String& parameterID)
{
    // The value held in the live state tree, not the parameter's current value.
    return processor.parameters.state.getChildWithProperty ("id", parameterID).getProperty ("value");
}

// The value of a parameter's PARAM element in the chunk.
float chunkValueOf (TessaronAudioProcessor& processor, const juce::String& parameterID)
{
    // -12345 is returned when no entry or value is found, a number that no test here expects.
    const auto xml = juce::parseXML (juce::String (chunkTextOf (processor)));

    for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
        if (param->getStringAttribute ("id") == parameterID)
            return (float) param->getDoubleAttribute ("value", -12345.0);

    return -12345.0f;
}

// The chunk is written on the host's thread, while the editor may undo and
// redo on the message thread: it reads the state and writes nothing into it.
TEST (StateChunk, HoldsValuesJustAutomatedWithoutWritingTheLiveTreeOrTheUndoHistory)
{
    TessaronAudioProcessor processor;
    // With the history cleared, canUndo below shows whether writing the chunk added an action.
    processor.undoManager.clearUndoHistory();
    const auto liveBefore = liveValueOf (processor, "C_Cutoff");

    setNormalised (processor, "C_Cutoff", 0.0f); // host automation
    setNormalised (processor, "B_Level", 1.0f);
    setNormalised (processor, "Output_Amplitude", 0.0f);

    // Normalised 0 and 1 give the ends of the ranges: 40 for the cutoff, 12 for the level and -70
    // for the output amplitude. The chunk holds these new values, though the live tree below still
    // holds the old one.
    EXPECT_FLOAT_EQ (chunkValueOf (processor, "C_Cutoff"), 40.0f);
    EXPECT_FLOAT_EQ (chunkValueOf (processor, "B_Level"), 12.0f);
    EXPECT_FLOAT_EQ (chunkValueOf (processor, "Output_Amplitude"), -70.0f);
    EXPECT_FLOAT_EQ (chunkValueOf (processor, "D_Cutoff"), 11000.0f) << "untouched parameters keep their values";

    EXPECT_FALSE (processor.undoManager.canUndo());
    EXPECT_EQ (processor.undoManager.getNumActionsInCurrentTransaction(), 0);
    EXPECT_EQ (liveValueOf (processor, "C_Cutoff"), liveBefore) << "the live tree is not written";

    TessaronAudioProcessor restored;
    setChunk (restored, chunkOf (processor));
    EXPECT_FLOAT_EQ (valueOf (restored, "C_Cutoff"), 40.0f);
    EXPECT_FLOAT_EQ (valueOf (restored, "B_Level"), 12.0f);
}

// Only the values change in the copy: the sound names stay as they came
// with a chunk.
TEST (StateChunk, CopyKeepsEverythingButTheParameterValues)
{
    TessaronAudioProcessor processor;
    // The root attribute comes from a read chunk, and the cutoff is then moved to the top of its
    // range.
    setChunk (processor, makeChunk ("<Tessaron C_Sound_Name=\"Kick\"><PARAM id=\"C_Cutoff\" value=\"1000\"/></Tessaron>"));
    setNormalised (processor, "C_Cutoff", 1.0f);

    const auto xml = juce::parseXML (juce::String (chunkTextOf (processor)));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("C_Sound_Name"), "Kick");

    const auto* cutoff = xml->getChildByAttribute ("id", "C_Cutoff");
    ASSERT_NE (cutoff, nullptr);
    // The copy carries the parameter's current value, 18000 at normalised 1, not the 1000 that was
    // read.
    EXPECT_FLOAT_EQ ((float) cutoff->getDoubleAttribute ("value"), 18000.0f);
}

// The state keeps only what the instrument reads, in the shape it writes:
// each parameter's entry with its id and value, and the parts' sound names.
// Whatever else a chunk or a preset brings is dropped when it is read, so
// that it is not saved again in every later chunk and preset, and every
// preset saved from the state is one that the preset reader takes.
TEST (StateChunk, WhatNamesNoParameterIsDroppedFromChunksAndPresets)
{
    const struct
    {
        const char* name;
        std::string child;
    } cases[] = {
        { "element of its own", "<Extra value=\"7\"/>" },
        { "entry whose id names no parameter", "<PARAM id=\"Nothing\" value=\"3\"/>" },
        { "entry of a parameter in another letter case", "<PARAM id=\"c_cutoff\" value=\"3\"/>" },
        { "nested elements", "<a><b><c><d/></c></b></a>" },
        { "text", "some text" },
        { "CDATA", "<![CDATA[data]]>" },
        { "entry of another type", "<Entry id=\"D_Cutoff\" value=\"500\"/>" },
    };

    const auto file = juce::File (presetRootPath).getChildFile ("Extra.tpp");
    file.getParentDirectory().createDirectory();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // More attributes on the root than a preset may hold, but not a chunk.
        const auto text = [&] (int numOtherAttributes)
        {
            // Only the exact C_Sound_Name survives; the lower-case twin and the numbered
            // attributes must all be dropped.
            std::string rootAttributes = " C_Sound_Name=\"Kick\" c_sound_name=\"x\"";

            for (int i = 0; i < numOtherAttributes; ++i)
                rootAttributes += " a" + std::to_string (i) + "=\"x\"";

            // The PARAM entry also has an unknown attribute and a child element, and both must be
            // removed when it is read.
            return "<Other" + rootAttributes + ">" + c.child + "<PARAM id=\"C_Cutoff\" value=\"1000\" note=\"x\"><inside/></PARAM></Other>";
        };

        TessaronAudioProcessor fromChunk;
        // 40 extra attributes for the chunk, but only 10 for the preset, which the comment above
        // says takes fewer.
        setChunk (fromChunk, makeChunk (text (40)));

        TessaronAudioProcessor fromPreset;
        file.replaceWithText (text (10));
        ASSERT_TRUE (fromPreset.presetManager.loadPreset (file, fromPreset.parameters).wasOk());

        for (auto* processor : { &fromChunk, &fromPreset })
        {
            const auto& state = processor->parameters.state;
            EXPECT_FLOAT_EQ (valueOf (*processor, "C_Cutoff"), 1000.0f);
            EXPECT_TRUE (state.hasType ("Tessaron"));
            // One property and 457 children: the sound name, plus one PARAM entry per parameter,
            // with nothing added by the case.
            EXPECT_EQ (state.getNumProperties(), 1);
            EXPECT_EQ (state.getProperty ("C_Sound_Name").toString(), "Kick");
            EXPECT_EQ (state.getNumChildren(), 457);

            for (const auto& child : state)
            {
                EXPECT_TRUE (child.hasType ("PARAM"));
                EXPECT_EQ (child.getNumChildren(), 0);
                for (int i = 0; i < child.getNumProperties(); ++i)
                    EXPECT_TRUE (child.getPropertyName (i) == juce::Identifier ("id") || child.getPropertyName (i) == juce::Identifier ("value"))
                        << "id and value alone, not " << child.getPropertyName (i).toString();
                EXPECT_NE (processor->parameters.getParameter (child.getProperty ("id").toString()), nullptr);
            }
        }

        // Both ways in end in the same state, so their chunks match byte for byte.
        EXPECT_EQ (textOf (chunkOf (fromPreset)), textOf (chunkOf (fromChunk)));

        // The preset is built from the tidied state, with the parts' sound names, and must load
        // again without error.
        auto saved = copyStateWithCurrentValues (fromChunk.parameters);
        fromChunk.putSoundNamesIntoTree (saved);
        ASSERT_TRUE (fromChunk.presetManager.savePreset (saved, file).wasOk());
        TessaronAudioProcessor reloaded;
        EXPECT_TRUE (reloaded.presetManager.loadPreset (file, reloaded.parameters).wasOk()) << "a preset saved from the state reads again";
    }

    file.deleteFile();
}
} // namespace
