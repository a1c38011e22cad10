// The cog menu's UNDO, chosen with the mouse in our test host's window,
// takes back only what the user did in the window: neither a mapped
// controller that the audio thread moves every block, nor a value that the
// host sets from inside the plug-in's call while an action of the window
// runs.

#include "EditorWindow.h"
#include "HostParameters.h"
#include "ScaleMenuSteps.h"
#include "StoredPreferences.h"
#include "VstHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace ScaleMenuSteps;

constexpr int mappedController = 20;

// The state chunk with a MIDI map that binds the controller to the
// parameter of that identifier, in the chunk's layout: "VC2!", the text's
// length, the text, a zero.
std::vector<uint8_t> withControllerMapped (const std::vector<uint8_t>& chunk, const std::string& parameterID)
{
    std::string text (chunk.begin() + 8, chunk.end() - 1);
    const auto map = "<Tessaron_MIDI_MAP><" + parameterID + " cc=\"" + std::to_string (mappedController) + "\"/></Tessaron_MIDI_MAP>";
    const auto emptyMap = text.find ("<Tessaron_MIDI_MAP/>");

    if (emptyMap != std::string::npos)
        text.replace (emptyMap, std::strlen ("<Tessaron_MIDI_MAP/>"), map);
    else
        text.insert (text.rfind ("</"), map);

    std::vector<uint8_t> result { 'V', 'C', '2', '!' };

    for (int shift = 0; shift < 32; shift += 8)
        result.push_back (static_cast<uint8_t> ((text.size() >> shift) & 0xff));

    result.insert (result.end(), text.begin(), text.end());
    result.push_back (0);
    return result;
}

// The host's audio thread, sending the mapped controller with a new value
// in every block, paced to real time.
class ControllerEveryBlock
{
public:
    explicit ControllerEveryBlock (VstHost& hostToUse)
        : host (hostToUse), thread ([this]
                                    { run(); })
    {
    }

    ~ControllerEveryBlock()
    {
        keepRunning = false;
        thread.join();
    }

    long blocksProcessed() const { return blocks.load(); }

private:
    void run()
    {
        while (keepRunning)
        {
            const auto value = static_cast<unsigned char> ((blocks.load() * 7) % 128);
            host.render (512, { { 0, { 0xb0, static_cast<unsigned char> (mappedController), value } } });
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (11));
        }
    }

    VstHost& host;
    std::atomic<bool> keepRunning { true };
    std::atomic<long> blocks { 0 };
    std::thread thread;
};

class UndoThroughHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        storeUIScale ({});
        host = std::make_unique<VstHost> (TESSARON_PLUGIN_PATH);
        host->start (44100.0, 512);
    }

    void openWindow()
    {
        window = std::make_unique<EditorWindow> (*host);
        window->idle (0.3);
    }

    void TearDown() override
    {
        window.reset();
        host.reset();
    }

    // The cog, then the menu's first item, UNDO, with the keyboard (the
    // pointer rests on the editor, so that the window keeps the focus that
    // the menu needs; under the window manager's focus, which follows the
    // pointer, the menu closes as the pointer enters it). Keys sent to the
    // menu under Xvfb are now and then lost: the menu is then closed and
    // opened again. (A lost key that arrives late may take a second UNDO:
    // the tests below look only at states that one more UNDO leaves as
    // they are.)
    ::testing::AssertionResult chooseUndo()
    {
        const auto menusShow = [this] (int count)
        { return [this, count]
          { return window->countShownPopupWindows() == count; }; };

        const std::pair<int, int> cog { 660, 599 }, rest { 5, 5 };

        for (int attempt = 0; attempt < 8; ++attempt)
        {
            for (int escape = 0; escape < 3 && ! menusShow (0)(); ++escape)
            {
                window->pressKey (escapeKey);
                idleNudgingUntil (*window, rest, menusShow (0), 1.0);
            }

            window->click (cog.first, cog.second);

            if (! idleNudgingUntil (*window, cog, menusShow (1), 3.0))
                continue;

            window->movePointer (rest.first, rest.second);
            window->idle (0.4);
            window->pressKey (downKey);
            window->tapKey (returnKey);

            if (idleNudgingUntil (*window, rest, menusShow (0), 2.5))
            {
                window->idle (0.3);
                return ::testing::AssertionSuccess();
            }
        }

        return ::testing::AssertionFailure() << "UNDO could not be chosen in the menu";
    }

    std::unique_ptr<VstHost> host;
    std::unique_ptr<EditorWindow> window;
};

// A range slider follows the controller that moves its parameter; what it
// shows is never written back as the user's. With no edit of the user's,
// UNDO changes nothing; after a drag of a knob, it takes back that knob
// alone; and nothing of the controller's is left in the history. The
// controller moves its parameter all the while, so that the window never
// writing it (no undo, no write-back) is what shows that it stays out.
TEST_F (UndoThroughHost, MappedControllerMovedEveryBlockIsNeverUndone)
{
    // Host names are cut to 31 characters.
    const auto mapped = parameterIndex (*host, "A Pitch Envelope Release Curve P");
    const auto cutoff = parameterIndex (*host, "A Cutoff");
    host->setChunk (withControllerMapped (host->getChunk(), "A_Pitch_Env_Release_Curve_Prob"));

    // Whatever the plug-in writes to the mapped parameter on this thread,
    // its window's: a slider's write-back, an undo.
    std::atomic<int> writesOnWindowThread { 0 };
    const auto windowThread = std::this_thread::get_id();
    host->onAutomate = [&] (int index, float)
    {
        if (index == mapped && std::this_thread::get_id() == windowThread)
            ++writesOnWindowThread;
    };

    openWindow();
    // The panel of part A, whose range slider shows the mapped parameter.
    window->click (4 + 71 * 9 + 5, 440);

    const auto changedBesidesMapped = [mapped] (const std::vector<float>& before, const std::vector<float>& after)
    {
        auto changed = changedParameters (before, after);
        changed.erase (std::remove (changed.begin(), changed.end(), mapped), changed.end());
        return changed;
    };

    {
        ControllerEveryBlock audio (*host);
        const auto controllerValue = host->getParameter (mapped);
        ASSERT_TRUE (idleUntil (*window, [&]
                                { return host->getParameter (mapped) != controllerValue; },
                                3.0))
            << "the controller moves its parameter";
        window->idle (1.0);

        {
            SCOPED_TRACE ("no edit");
            const auto before = allParameters (*host);
            ASSERT_TRUE (chooseUndo());
            EXPECT_EQ (changedBesidesMapped (before, allParameters (*host)), std::vector<int> {});
        }

        {
            SCOPED_TRACE ("after a drag");
            const auto before = allParameters (*host);
            window->drag (219, 126, 219, 86);
            window->idle (0.5);
            ASSERT_NE (host->getParameter (cutoff), before[(size_t) cutoff]);
            ASSERT_TRUE (chooseUndo());
            EXPECT_EQ (changedBesidesMapped (before, allParameters (*host)), std::vector<int> {});
        }
    }

    // The audio thread has stopped: a further UNDO finds nothing of the
    // controller's.
    const auto settled = allParameters (*host);
    ASSERT_TRUE (chooseUndo());
    EXPECT_EQ (changedParameters (settled, allParameters (*host)), std::vector<int> {});
    EXPECT_EQ (writesOnWindowThread.load(), 0);

    window.reset();
    host->onAutomate = nullptr;
}

// A host answers the first change that an action of the window tells it of
// by setting another parameter, from inside that call, on the window's
// thread. The action's UNDO takes back what the action set and leaves the
// host's value alone.
TEST_F (UndoThroughHost, HostsWriteInsideAnActionIsNeverUndone)
{
    const auto hostsParameter = parameterIndex (*host, "C Cutoff");
    const auto windowThread = std::this_thread::get_id();
    bool answered = false;
    const float hostsValue = 0.25f;

    openWindow();
    const auto beforeAction = allParameters (*host);
    ASSERT_NE (beforeAction[(size_t) hostsParameter], hostsValue);

    host->onAutomate = [&] (int index, float)
    {
        if (! answered && index != hostsParameter && std::this_thread::get_id() == windowThread)
        {
            answered = true;
            host->setParameter (hostsParameter, hostsValue);
        }
    };

    window->click (42, 523); // TRIGGER
    window->idle (0.5);
    host->onAutomate = nullptr;
    ASSERT_TRUE (answered);

    const auto afterAction = allParameters (*host);
    ASSERT_GT (changedParameters (beforeAction, afterAction).size(), 1u);
    const auto hostsSetting = afterAction[(size_t) hostsParameter];
    ASSERT_NEAR (hostsSetting, hostsValue, 0.001f);

    ASSERT_TRUE (chooseUndo());
    auto expected = beforeAction;
    expected[(size_t) hostsParameter] = hostsSetting;
    EXPECT_EQ (changedParameters (expected, allParameters (*host)), std::vector<int> {});
}
} // namespace
