// The editor's dialogs as a host shows them, and the plug-in's window and
// the plug-in going away cleanly whatever is open, as hosts close them: the
// window over an open dialog, and the effect while its window is still open
// (some hosts never send effEditClose first). The closing is repeated, as
// the faults it guards against show in some runs only.

#include "AudioThread.h"
#include "EditorWindow.h"
#include "VstHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace
{
// The plug-in processes audio all the while, as in a host; it stops before
// the effect is closed, and the host's window goes last.
void closeEffectBeforeWindow (VstHost& host, std::unique_ptr<AudioThread>& audio, std::unique_ptr<EditorWindow>& window)
{
    audio.reset();
    host.close();
    window.reset();
}

TEST (ClosingThePlugin, EffectClosedWhileItsEditorIsOpen)
{
    for (int round = 0; round < 25; ++round)
    {
        VstHost host (TESSARON_PLUGIN_PATH);
        host.start (44100.0, 512);
        auto window = std::make_unique<EditorWindow> (host);
        auto audio = std::make_unique<AudioThread> (host);
        window->idle (0.02 * (round % 4));

        closeEffectBeforeWindow (host, audio, window);
    }
}

// The save dialogs open as windows that belong to the host's window. The
// host closes the editor over one: the editor goes at once with its dialog
// (before, the framework found the dialog modal and put the editor off,
// which hung Ardour and crashed this host when it closed the effect next).
TEST (ClosingThePlugin, EditorClosedOverEachSaveDialog)
{
    struct Dialog
    {
        const char* title;
        int x, y; // the button that opens it
    };

    for (const auto& dialog : { Dialog { "Save Preset", 630, 599 }, Dialog { "Save Sound", 297, 24 } })
    {
        for (int round = 0; round < 8; ++round)
        {
            SCOPED_TRACE (dialog.title + std::string (", round ") + std::to_string (round));
            VstHost host (TESSARON_PLUGIN_PATH);
            host.start (44100.0, 512);
            auto window = std::make_unique<EditorWindow> (host);
            auto audio = std::make_unique<AudioThread> (host);

            window->click (dialog.x, dialog.y);

            for (int wait = 0; wait < 20 && ! window->showsDialogNamed (dialog.title); ++wait)
                window->idle (0.05);

            EXPECT_TRUE (window->showsDialogNamed (dialog.title));

            window->closePluginEditor();
            window->idle (0.1);
            EXPECT_EQ (window->pluginWindowSize(), std::make_pair (0, 0));
            EXPECT_FALSE (window->showsDialogNamed (dialog.title));

            closeEffectBeforeWindow (host, audio, window);
        }
    }
}

// Hosts that only hide their window when the user closes it, without
// closing the plug-in's editor: a dialog open over the window hides with it
// and comes back in front of it when the window shows again, never left on
// the screen alone nor hidden behind the window it dims. Two instances, each
// asking whether to replace a preset (a window in which nothing moves by
// itself): the one whose window stays keeps its question.
TEST (EditorDialogs, DialogsHideAndComeBackWithTheirWindow)
{
    constexpr unsigned long returnKey = 0xff0d;
    const auto presetFile = std::string (std::getenv ("XDG_CONFIG_HOME")) + "/Tolvane_Works/Presets/Tessaron/kit.tpp";
    std::filesystem::create_directories (std::filesystem::path (presetFile).parent_path());
    std::ofstream (presetFile) << "<Tessaron/>";

    // Save Preset, "kit" typed and Return: the question comes.
    const auto askToReplace = [] (EditorWindow& window)
    {
        window.click (630, 599);

        for (int wait = 0; wait < 100 && ! window.showsDialogNamed ("Save Preset"); ++wait)
            window.idle (0.05);

        window.movePointer (400, 300);

        for (const auto letter : std::string ("kit"))
            window.pressKey (static_cast<unsigned long> (letter));

        window.pressKey (returnKey);
    };

    struct Instance
    {
        std::unique_ptr<VstHost> host;
        std::unique_ptr<EditorWindow> window;
    };

    const std::string question = "File already exists";
    Instance instances[2];

    for (auto& instance : instances)
    {
        instance.host = std::make_unique<VstHost> (TESSARON_PLUGIN_PATH);
        instance.host->start (44100.0, 512);
        instance.window = std::make_unique<EditorWindow> (*instance.host);
        askToReplace (*instance.window);

        for (int wait = 0; wait < 100 && ! instance.window->showsDialogNamed (question); ++wait)
            instance.window->idle (0.05);

        ASSERT_TRUE (instance.window->showsDialogNamed (question));
    }

    auto& hidden = instances[0];
    auto& staying = instances[1];

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        // As with a click on the host's title bar, the pointer is outside
        // the window when it goes.
        hidden.window->movePointer (1000, 800);
        hidden.window->hide();

        for (int wait = 0; wait < 40 && hidden.window->showsDialogNamed (question); ++wait)
            hidden.window->idle (0.05);

        EXPECT_FALSE (hidden.window->showsDialogNamed (question));
        EXPECT_TRUE (staying.window->showsDialogNamed (question));

        hidden.window->show();

        for (int wait = 0; wait < 40 && ! hidden.window->showsDialogInFront (question); ++wait)
            hidden.window->idle (0.05);

        EXPECT_TRUE (hidden.window->showsDialogInFront (question));
        EXPECT_TRUE (staying.window->showsDialogNamed (question));
    }

    for (auto& instance : instances)
    {
        instance.window.reset();
        instance.host.reset();
    }

    std::filesystem::remove (presetFile);
}

// The keyboard reaches the Save Preset dialog: it is a window of its own
// that takes the keyboard focus, in its name box. Escape cancels, and a
// name typed and Return save.
TEST (EditorDialogs, SavePresetTakesTheKeyboard)
{
    constexpr unsigned long returnKey = 0xff0d, escapeKey = 0xff1b;
    const auto presetFile = std::string (std::getenv ("XDG_CONFIG_HOME")) + "/Tolvane_Works/Presets/Tessaron/typed.tpp";

    VstHost host (TESSARON_PLUGIN_PATH);
    host.start (44100.0, 512);
    EditorWindow window (host);

    // Waits up to 5 s for the dialog to show or to go: a slow build (under a
    // sanitizer, on a loaded machine) takes its time.
    const auto waitForDialog = [&window] (bool shown)
    {
        for (int wait = 0; wait < 100 && window.showsDialogNamed ("Save Preset") != shown; ++wait)
            window.idle (0.05);

        return window.showsDialogNamed ("Save Preset") == shown;
    };

    // The pointer then rests over the dialog, where the test's window manager
    // (twm) gives the focus.
    const auto openDialog = [&window, &waitForDialog]
    {
        window.click (630, 599);
        waitForDialog (true);
        window.movePointer (400, 300);
    };

    openDialog();
    ASSERT_TRUE (window.showsDialogNamed ("Save Preset"));
    window.pressKey (escapeKey);
    EXPECT_TRUE (waitForDialog (false));

    openDialog();
    ASSERT_TRUE (window.showsDialogNamed ("Save Preset"));

    for (const auto letter : std::string ("typed"))
        window.pressKey (static_cast<unsigned long> (letter));

    window.pressKey (returnKey);

    EXPECT_TRUE (waitForDialog (false));
    EXPECT_TRUE (std::filesystem::exists (presetFile));
}
} // namespace
