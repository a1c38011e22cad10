// The plug-in's editor as a Linux VST 2.x host opens it: in an X11 window of
// our test host, with a window manager, driven by real mouse events.

#include "AudioThread.h"
#include "EditorWindow.h"
#include "HostParameters.h"
#include "StoredPreferences.h"
#include "VstHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>

namespace
{
struct Rgb
{
    int r, g, b;
};

Rgb rgbOf (uint32_t pixel) { return { int ((pixel >> 16) & 0xff), int ((pixel >> 8) & 0xff), int (pixel & 0xff) }; }
Rgb grey (int level) { return { level, level, level }; }

// The part colours: each base colour with its saturation times 0.8, which
// keeps hue and brightness, so each channel moves a fifth of the way to the
// brightest one.
Rgb partColour (int part)
{
    static const uint32_t bases[] = { 0xe08970, 0xe0c170, 0xc7e070, 0x8fe070, 0x70e089, 0x70e0c1,
                                      0xe070d9, 0xe070a1, 0xe07770, 0xe0af70, 0xd9e070, 0xa1e070 };
    const auto base = rgbOf (bases[part]);
    const auto top = std::max ({ base.r, base.g, base.b });
    const auto desaturate = [top] (int c)
    { return (int) std::lround (top - 0.8 * (top - c)); };
    return { desaturate (base.r), desaturate (base.g), desaturate (base.b) };
}

Rgb mix (Rgb over, double alpha, Rgb under)
{
    const auto blend = [alpha] (int a, int b)
    { return (int) std::lround (a * alpha + b * (1.0 - alpha)); };
    return { blend (over.r, under.r), blend (over.g, under.g), blend (over.b, under.b) };
}

::testing::AssertionResult near (Rgb actual, Rgb expected, int tolerance = 3)
{
    if (std::abs (actual.r - expected.r) <= tolerance && std::abs (actual.g - expected.g) <= tolerance
        && std::abs (actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected ("
                                         << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

// Shades of the dark theme, as the editor derives them from the palette.
const Rgb panelShade = grey (20); // 0x272727 at brightness 0.5
const Rgb tabBackground = grey (27); // 0x272727 at brightness 0.7
const Rgb stripRing = grey (19); // 0xbdbdbd at brightness 0.1
const Rgb selectedInside = grey (35); // 0x272727 at brightness 0.9
const Rgb lightText = grey (0xbd);
const Rgb highlight { 0x1c, 0x91, 0xab };

constexpr int stripLeft (int part) { return 4 + 71 * part; }

// The name of the current preset, from the state chunk.
std::string presetNameOf (const VstHost& host)
{
    const auto chunk = host.getChunk();
    const std::string text (chunk.begin(), chunk.end());
    const auto start = text.find ("<Preset_Name Preset_Name=\"") + 26;
    return text.substr (start, text.find ('"', start) - start);
}

// A plug-in created after the preferences were written, started, with its
// editor open at the stored scale.
class OpenEditor : public ::testing::Test
{
protected:
    void open (const std::string& storedScale = {})
    {
        storeUIScale (storedScale);
        host = std::make_unique<VstHost> (TESSARON_PLUGIN_PATH);
        host->start (44100.0, 512);
        window = std::make_unique<EditorWindow> (*host);
        window->idle (0.3);
    }

    void reopen()
    {
        window.reset();
        window = std::make_unique<EditorWindow> (*host);
        window->idle (0.3);
    }

    void TearDown() override
    {
        window.reset();
        host.reset();
        storeUIScale ({});
    }

    // The pixel at a point of the unscaled 860 x 630 layout.
    static Rgb probe (const EditorWindow::Pixels& pixels, double scale, double x, double y)
    {
        return rgbOf (pixels.at ((int) ((x + 0.5) * scale), (int) ((y + 0.5) * scale)));
    }

    std::unique_ptr<VstHost> host;
    std::unique_ptr<EditorWindow> window;
};

//==============================================================================
// A stored scale outside the menu's range (a hand-edited file) opens the
// window at its base size, never at a size beyond any screen.
TEST_F (OpenEditor, WindowSizeFollowsStoredScale)
{
    struct Case
    {
        std::string stored;
        int width, height;
    };

    const Case cases[] = {
        { "", 860, 630 },
        { "1.0", 860, 630 },
        { "1.25", 1075, 787 },
        { "1.5", 1290, 945 },
        { "1.75", 1505, 1102 },
        { "2.0", 1720, 1260 },
        { "0.5", 860, 630 },
        { "twice", 860, 630 },
        { "2.5", 860, 630 },
        { "10", 860, 630 },
        { "100", 860, 630 },
        { "1e30", 860, 630 },
        { "nan", 860, 630 },
    };

    for (const auto& c : cases)
    {
        open (c.stored);
        EXPECT_EQ (window->requestedWidth(), c.width) << "stored scale '" << c.stored << "'";
        EXPECT_EQ (window->requestedHeight(), c.height) << "stored scale '" << c.stored << "'";
        EXPECT_EQ (window->actualSize(), std::make_pair (c.width, c.height)) << "stored scale '" << c.stored << "'";
        TearDown();
    }
}

TEST_F (OpenEditor, MainRegionsAreDrawnAtEveryScale)
{
    for (const double scale : { 1.0, 2.0 })
    {
        open (scale == 1.0 ? "" : "2.0");
        const auto pixels = window->capture();
        const auto at = [&] (double x, double y)
        { return probe (pixels, scale, x, y); };
        SCOPED_TRACE ("scale " + std::to_string (scale));

        EXPECT_TRUE (near (at (0, 150), tabBackground)) << "the ring of the tabs left of the part panel";
        EXPECT_TRUE (near (at (1, 400), panelShade)) << "mixer background";
        EXPECT_TRUE (near (at (stripLeft (3), 400), grey (0))) << "strip edge";
        EXPECT_TRUE (near (at (stripLeft (3) + 1, 400), stripRing)) << "strip ring";
        EXPECT_TRUE (near (at (stripLeft (3) + 5, 440), panelShade)) << "unselected strip inside, no meter";
        EXPECT_TRUE (near (at (stripLeft (0) + 1, 400), mix (partColour (0), 0.6, stripRing))) << "selected strip frame";
        EXPECT_TRUE (near (at (stripLeft (0) + 5, 440), selectedInside)) << "selected strip inside";

        for (int part = 0; part < 12; ++part)
            EXPECT_TRUE (near (at (stripLeft (part) + 35, 493), partColour (part))) << "colour band of part " << part;

        EXPECT_TRUE (near (at (4, 535), mix (lightText, 0.5, panelShade))) << "bracket of the RANDOM section";
        EXPECT_TRUE (near (at (80, 511), panelShade)) << "top half of a section stays plain";
        EXPECT_TRUE (near (at (300, 568), mix (lightText, 12.0 / 13.0 * 0.6, panelShade))) << "last fading line";
        EXPECT_TRUE (near (at (700, 575), panelShade)) << "bottom band";
        EXPECT_TRUE (near (at (580, 605), highlight)) << "preset name field";
        TearDown();
    }
}

TEST_F (OpenEditor, ClickOnStripSelectsItsPartAndChangesNoParameter)
{
    open();
    const auto before = allParameters (*host);

    window->click (stripLeft (5) + 5, 440);
    window->idle (0.2);

    EXPECT_TRUE (changedParameters (before, allParameters (*host)).empty());

    const auto selectedFrame = [this] (int part)
    { return probe (window->capture(), 1.0, stripLeft (part) + 1, 400); };
    EXPECT_TRUE (near (selectedFrame (5), mix (partColour (5), 0.6, stripRing)));
    EXPECT_TRUE (near (selectedFrame (0), stripRing));

    reopen();
    EXPECT_TRUE (near (selectedFrame (5), mix (partColour (5), 0.6, stripRing))) << "the selection survives reopening";

    // The invisible 16 x 16 switches take clicks although nothing of them shows.
    for (const auto& [name, x] : { std::pair ("G Mute", stripLeft (7) + 17), std::pair ("G Solo", stripLeft (7) + 52) })
    {
        const auto beforeSwitch = allParameters (*host);
        window->click (x, 460);
        window->idle (0.2);
        EXPECT_EQ (changedParameters (beforeSwitch, allParameters (*host)), std::vector<int> { parameterIndex (*host, name) }) << name;
        EXPECT_EQ (host->getParameter (parameterIndex (*host, name)), 1.0f) << name;
    }
}

TEST_F (OpenEditor, DragChangesExactlyItsOwnParameter)
{
    struct Case
    {
        const char* parameter;
        int x, y;
    };

    const Case cases[] = {
        { "D Level", stripLeft (2) + 35, 348 },
        { "G# Pan", stripLeft (8) + 35, 404 },
        { "Output Amplitude", 813, 532 }, // the invisible knob over the value text
    };

    for (const auto& scale : { std::string(), std::string ("1.5") })
    {
        open (scale);
        const auto factor = scale.empty() ? 1.0 : 1.5;

        for (const auto& c : cases)
        {
            const auto before = allParameters (*host);
            const int x = (int) (c.x * factor), y = (int) (c.y * factor);
            window->drag (x, y, x, y - 40);
            window->idle (0.2);

            const auto changed = changedParameters (before, allParameters (*host));
            ASSERT_EQ (changed.size(), 1u) << c.parameter << " at scale '" << scale << "'";
            EXPECT_EQ (changed[0], parameterIndex (*host, c.parameter)) << "at scale '" << scale << "'";
        }

        TearDown();
    }
}

// The host closes the window while the user drags a control: the change
// gesture that the host saw begin ends too, so that the host's touch state
// of the parameter does not stay latched. A strip knob, a sound panel knob
// and a random-range slider, each with the window's own attachments.
TEST_F (OpenEditor, ClosingTheWindowMidDragEndsTheGesture)
{
    struct Case
    {
        const char* parameter;
        int x, y, toX, toY;
    };

    const Case cases[] = {
        { "D Level", stripLeft (2) + 35, 348, stripLeft (2) + 35, 308 },
        { "C Cutoff", 219, 126, 219, 86 },
        { "C Cutoff Probability", 219, 154, 250, 154 },
    };

    for (const auto& c : cases)
    {
        open();
        const auto before = allParameters (*host);
        const int began = host->beginEditCount, ended = host->endEditCount;

        window->holdDrag (c.x, c.y, c.toX, c.toY);
        const auto changed = changedParameters (before, allParameters (*host));
        ASSERT_EQ (changed, std::vector<int> { parameterIndex (*host, c.parameter) }) << c.parameter;
        EXPECT_EQ (host->beginEditCount - began, 1) << c.parameter;
        EXPECT_EQ (host->endEditCount - ended, 0) << c.parameter;

        window.reset();
        EXPECT_EQ (host->endEditCount - ended, 1) << c.parameter;

        // The next window's first drag is a gesture of its own.
        reopen();
        window->drag (c.x, c.y, c.toX, c.toY);
        EXPECT_EQ (host->beginEditCount - began, 2) << c.parameter;
        EXPECT_EQ (host->endEditCount - ended, 2) << c.parameter;

        TearDown();
    }
}

TEST_F (OpenEditor, HostChangesRedrawTheirControls)
{
    struct Case
    {
        const char* parameter;
        float value;
        int x, y, width, height; // the control's area
    };

    const Case cases[] = {
        { "E Mute", 1.0f, stripLeft (4) + 9, 452, 16, 16 },
        { "E Solo", 1.0f, stripLeft (4) + 44, 452, 16, 16 },
        { "E Level", 1.0f, stripLeft (4) + 20, 333, 30, 30 },
        { "Output Amplitude", 0.2f, 783, 526, 60, 13 },
    };

    open();

    for (const auto& c : cases)
    {
        const auto area = [&] (const EditorWindow::Pixels& pixels)
        {
            std::vector<uint32_t> inside;

            for (int y = c.y; y < c.y + c.height; ++y)
                for (int x = c.x; x < c.x + c.width; ++x)
                    inside.push_back (pixels.at (x, y));

            return inside;
        };

        const auto before = area (window->capture());
        host->setParameter (parameterIndex (*host, c.parameter), c.value);
        window->idle (0.3);
        EXPECT_NE (area (window->capture()), before) << c.parameter;
    }
}

// Hosts open and close the window while the audio thread runs and the host
// automates parameters; nothing may crash, leak or change the stored state.
TEST_F (OpenEditor, OpenAndCloseWhileProcessingAndAutomating)
{
    storeUIScale ("1.25");
    host = std::make_unique<VstHost> (TESSARON_PLUGIN_PATH);
    host->start (44100.0, 512);

    // Switches and a choice: restoring their value restores them exactly.
    const std::vector<int> automated = { parameterIndex (*host, "C Mute"), parameterIndex (*host, "F Solo"),
                                         parameterIndex (*host, "A Filter Mode") };
    const auto chunkBefore = host->getChunk();
    const auto valuesBefore = allParameters (*host);
    long blocks = 0;

    {
        AudioThread audio (*host, automated);

        for (int round = 0; round < 20; ++round)
        {
            EditorWindow editor (*host);
            editor.idle (0.05 * (round % 3));

            if (round % 5 == 0)
                editor.click (stripLeft (round % 12) + 5, 440);
        }

        blocks = audio.blocksProcessed();
    }

    EXPECT_GT (blocks, 20);

    for (auto index : automated)
        host->setParameter (index, valuesBefore[static_cast<size_t> (index)]);

    EXPECT_EQ (allParameters (*host), valuesBefore);
    EXPECT_EQ (host->getChunk(), chunkBefore);
}

// The host renders on the thread of the window (as some do offline) a block
// with a program change, which goes to the window's timer, and closes the
// window before that timer turns. The close loads nothing; the next block
// carries the request out, unless a window opens first, which drops it.
TEST_F (OpenEditor, ProgramChangeLeftAtCloseIsCarriedOutByTheNextBlockUnlessAWindowOpensFirst)
{
    const auto midiFolder = std::string (std::getenv ("HOME")) + "/.config/Tolvane_Works/Presets/Tessaron/MIDI";
    std::filesystem::create_directories (midiFolder);
    std::ofstream (midiFolder + "/Waiting.tpp") << "<Tessaron><PARAM id=\"C_Cutoff\" value=\"40.0\"/></Tessaron>";

    const auto presetName = [this]
    { return presetNameOf (*host); };

    for (const bool blockBeforeTheNextWindow : { true, false })
    {
        SCOPED_TRACE (blockBeforeTheNextWindow ? "a block before the next window" : "the next window first");
        open();
        host->render (512, { { 0, { 0xc0, 0, 0 } } });
        window.reset();
        EXPECT_EQ (presetName(), "INIT") << "the close loads nothing";

        if (blockBeforeTheNextWindow)
        {
            host->render (512, {});
            EXPECT_EQ (presetName(), "Waiting");
        }

        reopen();
        host->render (512, {});
        EXPECT_EQ (presetName(), blockBeforeTheNextWindow ? "Waiting" : "INIT");
        TearDown();
    }

    std::filesystem::remove_all (midiFolder);
}

// Many hosts ask for the editor's size (effEditGetRect, for which the
// framework builds the editor) before opening it, or without ever opening it.
// A window that is not shown has no timer running: each program change loads
// with its own block, the latest last, however long the built window waits.
TEST_F (OpenEditor, ProgramChangesLoadWithTheirBlockWhileTheBuiltEditorIsNotShown)
{
    const auto midiFolder = std::string (std::getenv ("HOME")) + "/.config/Tolvane_Works/Presets/Tessaron/MIDI";
    std::filesystem::create_directories (midiFolder);
    std::ofstream (midiFolder + "/First.tpp") << "<Tessaron><PARAM id=\"C_Cutoff\" value=\"40.0\"/></Tessaron>";
    std::ofstream (midiFolder + "/Second.tpp") << "<Tessaron><PARAM id=\"C_Cutoff\" value=\"80.0\"/></Tessaron>";

    const auto askForTheSize = [this]
    {
        ERect* rect = nullptr;
        ASSERT_NE (host->dispatch (effEditGetRect, 0, 0, &rect), 0);
        ASSERT_NE (rect, nullptr);
    };

    const std::pair<const char*, std::function<void()>> hosts[] = {
        { "size asked, never opened", [&]
          {
              host = std::make_unique<VstHost> (TESSARON_PLUGIN_PATH);
              host->start (44100.0, 512);
              askForTheSize();
          } },
        { "size asked again after a window was shown and closed", [&]
          {
              open();
              window.reset();
              askForTheSize();
          } },
    };

    for (const auto& [name, prepare] : hosts)
    {
        SCOPED_TRACE (name);
        prepare();

        for (const int program : { 1, 0, 1 })
        {
            host->render (512, { { 0, { 0xc0, (unsigned char) program, 0 } } });
            EXPECT_EQ (presetNameOf (*host), program == 0 ? "First" : "Second") << program;
        }

        // Blocks later the last one still stands.
        host->render (512 * 4, {});
        EXPECT_EQ (presetNameOf (*host), "Second");
        TearDown();
    }

    std::filesystem::remove_all (midiFolder);
}

//==============================================================================
struct PngSize
{
    int width = 0, height = 0;
};

std::optional<PngSize> readPngSize (const std::string& path)
{
    std::unique_ptr<FILE, int (*) (FILE*)> file (std::fopen (path.c_str(), "rb"), std::fclose);
    unsigned char header[24] = {};

    if (file == nullptr || std::fread (header, 1, sizeof (header), file.get()) != sizeof (header) || header[1] != 'P')
        return std::nullopt;

    const auto bigEndian = [&] (int at)
    { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
    return PngSize { bigEndian (16), bigEndian (20) };
}

TEST (HostEditorMode, OpensTheEditorAndSavesAScreenshot)
{
    storeUIScale ("1.5");
    const auto screenshot = (std::filesystem::temp_directory_path() / ("tessaron-editor-" + std::to_string (::getpid()) + ".png")).string();
    const auto command = std::string (TESSARON_HOST_PATH) + " " + TESSARON_PLUGIN_PATH + " --editor 0.5 --set 456=0.1 --editor 0.2 --screenshot "
                         + screenshot + " --close-editor --get 456 2>&1";
    std::unique_ptr<FILE, int (*) (FILE*)> pipe (popen (command.c_str(), "r"), pclose);
    std::string output;
    char buffer[4096];

    while (auto read = fread (buffer, 1, sizeof (buffer), pipe.get()))
        output.append (buffer, read);

    EXPECT_EQ (WEXITSTATUS (pclose (pipe.release())), 0) << output;
    EXPECT_NE (output.find ("editor window: 1290x945\n"), std::string::npos) << output;
    EXPECT_NE (output.find ("456\t0.1"), std::string::npos) << output;

    const auto size = readPngSize (screenshot);
    ASSERT_TRUE (size.has_value());
    EXPECT_EQ (size->width, 1290);
    EXPECT_EQ (size->height, 945);
    std::filesystem::remove (screenshot);
    storeUIScale ({});
}
} // namespace
