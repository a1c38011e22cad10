// The plug-in's window and the plug-in go away cleanly whatever is open, as
// hosts close them: the window over an open dialog, and the effect while its
// window is still open (some hosts never send effEditClose first). Each is
// repeated, as the faults they guard against show in some runs only.

#include "AudioThread.h"
#include "EditorWindow.h"
#include "VstHost.h"

#include <gtest/gtest.h>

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
} // namespace
