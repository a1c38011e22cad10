// The main menu of the plug-in's editor, opened in our test host's window
// with real mouse and keyboard input: a UI scale step resizes the editor and
// the host's window follows (audioMasterSizeWindow).

#include "EditorWindow.h"
#include "StoredPreferences.h"
#include "VstHost.h"

#include <gtest/gtest.h>

namespace
{
TEST (EditorMenuThroughHost, ScaleStepResizesTheHostWindow)
{
    storeUIScale ({});
    VstHost host (TESSARON_PLUGIN_PATH);
    host.start (44100.0, 512);
    EditorWindow window (host);
    window.idle (0.3);
    ASSERT_EQ (window.actualSize(), std::make_pair (860, 630));

    // The cog of the preset bar, then "UI SCALE" and its "+10%". The menu
    // opens asynchronously; on a busy machine the keys may come before it,
    // so the choice is tried again after Escape until the size changes.
    for (int attempt = 0; attempt < 5 && window.requestedWidth() == 860; ++attempt)
    {
        window.click (660, 599);
        window.idle (0.6 + 0.4 * attempt);

        for (const unsigned long key : { 0xff54UL, 0xff54UL, 0xff54UL, 0xff53UL, 0xff0dUL }) // Down x 3, Right, Return
            window.pressKey (key);

        // A step that was taken may reach the window late on a loaded
        // machine: wait long before trying again, or it would be taken twice.
        for (int wait = 0; wait < 100 && window.requestedWidth() == 860; ++wait)
            window.idle (0.1);

        if (window.requestedWidth() == 860)
            window.pressKey (0xff1bUL); // Escape
    }

    EXPECT_EQ (window.requestedWidth(), 946);
    EXPECT_EQ (window.requestedHeight(), 693);
    EXPECT_EQ (window.actualSize(), std::make_pair (946, 693));
    storeUIScale ({});
}
} // namespace
