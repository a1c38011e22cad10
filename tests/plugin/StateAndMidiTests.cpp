// The state chunk, mapped MIDI controllers and program changes as a VST 2.x
// host drives them: chunks through effGetChunk and effSetChunk, MIDI as VST
// events in the blocks that the host renders.

#include "VstHost.h"
#include "tests/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
// Indices the host uses for these parameters; the tests depend on C_Cutoff being 16 and C_Level
// 33, so a change in parameter order breaks them.
constexpr int cutoffIndex = 16; // C_Cutoff
constexpr int levelIndex = 33; // C_Level

// The preset folders as the plug-in finds them in the (temporary) home.
std::string presetRoot()
{
    // The path is built from HOME. PluginState::SetUp asserts isInsideTemporaryHome() first, so
    // presets written here land in the test's own home.
    return std::string (std::getenv ("HOME")) + "/.config/Tolvane_Works/Presets/Tessaron";
}

void writeText (const std::string& path, const std::string& text)
{
    // A temporary stream that is written in binary, with no newline translation; a failed write is
    // not reported.
    std::ofstream (path, std::ios::binary) << text;
}

std::string chunkText (const std::vector<uint8_t>& chunk)
{
    // A chunk is a 4-byte magic, a 4-byte length, the text and one trailing zero byte, so this
    // drops the first 8 bytes and the last byte. A 20-byte chunk gives 11 characters, and a chunk
    // of 9 bytes or fewer gives an empty string.
    return chunk.size() > 9 ? std::string (chunk.begin() + 8, chunk.end() - 1) : std::string();
}

// Builds a chunk in the layout chunkText reads. The length counts only the text, so it is the
// chunk size minus 9.
std::vector<uint8_t> makeChunk (const std::string& text)
{
    std::vector<uint8_t> chunk { 'V', 'C', '2', '!' };
    const auto length = static_cast<uint32_t> (text.size());

    // Writes the length least significant byte first: a 300-character text gives the bytes 44, 1,
    // 0, 0.
    for (int i = 0; i < 4; ++i)
        chunk.push_back (static_cast<uint8_t> (length >> (8 * i)));

    chunk.insert (chunk.end(), text.begin(), text.end());
    // The trailing zero byte is not counted in the length.
    chunk.push_back (0);
    return chunk;
}

std::string attributeOf (const std::string& text, const std::string& element)
{
    // Looks for an element whose attribute has the element's own name, as in <Preset_Name
    // Preset_Name="...">.
    const auto start = text.find ("<" + element + " " + element + "=\"");

    // Returns a marker rather than an empty string, so that a failed comparison shows that the
    // element was not found.
    if (start == std::string::npos)
        return "(missing)";

    // Skips "<", the name, a space, the name again and '="': 2 * size + 4. For "Preset_Name" (11
    // characters) the value starts 26 characters after the '<'.
    const auto valueStart = start + 2 * element.size() + 4;
    return text.substr (valueStart, text.find ('"', valueStart) - valueStart);
}

std::string replaced (std::string text, const std::string& from, const std::string& to)
{
    // Replaces only the first match; text without a match comes back unchanged.
    const auto at = text.find (from);
    return at == std::string::npos ? text : text.replace (at, from.size(), to);
}

void removePresetRoot()
{
    // Deletes only under the temporary home, so a run outside it never removes a real preset
    // folder.
    if (isInsideTemporaryHome())
        std::filesystem::remove_all (presetRoot());
}

// Each test starts and ends with no preset folder, so the program-change test finds only the
// preset it writes itself.
class PluginState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp stops the test before anything touches the home folder.
        ASSERT_TRUE (isInsideTemporaryHome()) << "run through tests/with-temp-home.sh or ctest";
        removePresetRoot();
    }

    void TearDown() override { removePresetRoot(); }

    // A fresh instance on each call at 44.1 kHz with 256-sample blocks; the chunk test opens two
    // of them.
    static std::unique_ptr<VstHost> openPlugin()
    {
        auto host = std::make_unique<VstHost> (TESSARON_PLUGIN_PATH);
        host->start (44100.0, 256);
        return host;
    }

    // Renders 512 samples and throws the audio away; every event position used below (at most 300)
    // falls inside this span.
    static void renderWith (VstHost& host, std::vector<VstHost::MidiEvent> events) { host.render (512, std::move (events)); }
};

TEST_F (PluginState, ChunkCarriesTheStateToAnotherInstance)
{
    auto source = openPlugin();
    source->setParameter (cutoffIndex, 0.25f);
    source->setParameter (456, 0.75f);
    const auto chunk = source->getChunk();

    // A chunk needs at least the 8-byte header and the trailing zero before any text can follow.
    ASSERT_GT (chunk.size(), 9u);
    EXPECT_EQ (std::string (chunk.begin(), chunk.begin() + 4), "VC2!");
    uint32_t length = 0;
    std::memcpy (&length, chunk.data() + 4, 4);
    // The length field leaves out the magic, the length field itself and the trailing zero: 9
    // bytes in all.
    EXPECT_EQ (length, chunk.size() - 9);
    EXPECT_EQ (chunk.back(), 0);
    // rfind with position 0 is a starts-with test.
    EXPECT_EQ (chunkText (chunk).rfind ("<Tessaron>", 0), 0u);

    auto restored = openPlugin();
    restored->setChunk (chunk);

    EXPECT_FLOAT_EQ (restored->getParameter (cutoffIndex), source->getParameter (cutoffIndex));
    EXPECT_FLOAT_EQ (restored->getParameter (456), source->getParameter (456));
    // The restored instance must serialise back to exactly the same bytes.
    EXPECT_EQ (restored->getChunk(), chunk);
}

TEST_F (PluginState, UnreadableChunksChangeNothing)
{
    auto host = openPlugin();
    host->setParameter (cutoffIndex, 0.5f);
    const auto before = host->getChunk();
    const auto text = chunkText (before);

    // 100000 opening tags with no closing ones, far deeper than the parser accepts.
    std::string deep;

    for (int i = 0; i < 100000; ++i)
        deep += "<a>";

    auto wrongMagic = before;
    wrongMagic[0] = 'X';

    // A header whose length claims 9 bytes of text but carries none, a wrong magic, text cut short
    // by 20 characters, too deep nesting, and a preset name replaced by bytes that are not
    // well-formed UTF-8.
    const std::vector<std::vector<uint8_t>> chunks = {
        { 'V', 'C', '2', '!', 9, 0, 0, 0 },
        wrongMagic,
        makeChunk (text.substr (0, text.size() - 20)),
        makeChunk ("<Tessaron>" + deep),
        makeChunk (replaced (text, "INIT", "\xc0\xae")),
    };

    for (const auto& chunk : chunks)
    {
        host->setChunk (chunk);
        // Each refused chunk must leave the state byte for byte as it was.
        EXPECT_EQ (host->getChunk(), before);
    }
}

TEST_F (PluginState, MappedControllersMoveParametersWithGestures)
{
    auto host = openPlugin();
    const auto text = chunkText (host->getChunk());
    // Installs the map through the state chunk: C_Level on controller 7 and C_Cutoff on controller
    // 74.
    host->setChunk (makeChunk (replaced (text, "<Tessaron_MIDI_MAP/>", "<Tessaron_MIDI_MAP><C_Level cc=\"7\"/><C_Cutoff cc=\"74\"/></Tessaron_MIDI_MAP>")));
    // Loading the chunk may already have counted host calls, so the counters start from zero here.
    host->automateCount = host->beginEditCount = host->endEditCount = 0;

    // All-notes-off (controller 123) and controller 1, which is not mapped, must not move any
    // parameter.
    renderWith (*host, { { 10, { 0xb0, 123, 0 } }, { 20, { 0xb0, 1, 0 } } });
    EXPECT_EQ (host->automateCount, 0) << "unmapped controllers and all-notes-off move nothing";

    // Controller 7 arrives twice, first with 0 on channel 16 and then with 127 on channel 4. Only
    // the newer value is applied, so level ends at 1 and cutoff at 0.
    renderWith (*host, { { 0, { 0xbf, 7, 0 } }, { 100, { 0xb3, 7, 127 } }, { 300, { 0xb0, 74, 0 } } });

    EXPECT_FLOAT_EQ (host->getParameter (levelIndex), 1.0f);
    EXPECT_FLOAT_EQ (host->getParameter (cutoffIndex), 0.0f);
    // Three messages give two gestures, one for each parameter, because the two values for
    // controller 7 collapse into one.
    EXPECT_EQ (host->beginEditCount, 2);
    EXPECT_EQ (host->automateCount, 2);
    EXPECT_EQ (host->endEditCount, 2);
}

TEST_F (PluginState, ProgramChangesLoadPresetsOfTheMidiFolder)
{
    // A MIDI folder holding a single preset, so program 0 is the only program that exists.
    std::filesystem::create_directories (presetRoot() + "/MIDI");
    writeText (presetRoot() + "/MIDI/Only.tpp",
               "<Tessaron C_Sound_Name=\"Only kick\"><PARAM id=\"C_Cutoff\" value=\"40.0\"/></Tessaron>");

    auto host = openPlugin();
    // The preset's cutoff of 40.0 is read below as normalised 0.0, so a nonzero value here shows
    // that the preset has not been loaded yet.
    ASSERT_NE (host->getParameter (cutoffIndex), 0.0f);

    renderWith (*host, { { 0, { 0xc0, 1, 0 } } });
    // Program 1 on channel 1 asks for a second preset, which does not exist, so the INIT preset
    // stays.
    EXPECT_EQ (attributeOf (chunkText (host->getChunk()), "Preset_Name"), "INIT") << "program 1 is beyond the list";

    // Two program changes on different channels; the later one, program 0, decides which preset
    // ends up loaded.
    renderWith (*host, { { 0, { 0xc5, 1, 0 } }, { 200, { 0xc9, 0, 0 } } });

    const auto text = chunkText (host->getChunk());
    EXPECT_FLOAT_EQ (host->getParameter (cutoffIndex), 0.0f);
    // The preset name comes from the file name without its extension; the sound name comes from
    // the file's own attribute.
    EXPECT_EQ (attributeOf (text, "Preset_Name"), "Only");
    EXPECT_EQ (attributeOf (text, "C_Sound_Name"), "Only kick");
}
} // namespace
