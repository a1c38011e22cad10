// The main menu of the plug-in's editor, opened in our test host's window
// with real mouse and keyboard input: a UI scale step resizes the editor, and
// the windows follow it however the host answers the request for another
// size (audioMasterSizeWindow).

#include "EditorWindow.h"
#include "StoredPreferences.h"
#include "VstHost.h"

#include <gtest/gtest.h>

namespace
{
using Answer = EditorWindow::SizeWindowAnswer;

const std::pair<int, int> originalSize { 860, 630 };

constexpr unsigned long downKey = 0xff54, rightKey = 0xff53, returnKey = 0xff0d, escapeKey = 0xff1b;

// Calls the editor's idle until the check holds or the time is up.
template <typename Check>
bool idleUntil (EditorWindow& window, Check check, double seconds)
{
    for (double waited = 0.0; waited < seconds; waited += 0.1)
    {
        if (check())
            return true;

        window.idle (0.1);
    }

    return check();
}

// The cog of the preset bar, then "UI SCALE" and its "+10%", each key sent
// once its menu shows. The pointer rests where nothing of the editor
// reacts to it, and the user reads the sub-menu for a few seconds: the
// editor, unpainted for that long, lets go of its drawing buffer, so that
// the step's paint is the first one after it.
//
// Keys sent to the menus under Xvfb are now and then lost, and a menu
// closes itself when the window loses the focus for a moment. Until "+10%"
// is chosen the menus are closed and opened again; Return is pressed again
// only while the sub-menu still shows, so the step is never taken twice.
::testing::AssertionResult takeScaleStepUpTenPercent (EditorWindow& window)
{
    const auto shownWithoutMenus = window.countShownTopLevelWindows();
    const auto menusShow = [&] (int count)
    { return [&window, shownWithoutMenus, count]
      { return window.countShownTopLevelWindows() - shownWithoutMenus == count; }; };
    const auto stepReachedTheWindows = [&]
    { return window.requestedWidth() != originalSize.first || window.pluginWindowSize() != originalSize; };

    for (int attempt = 0; attempt < 5; ++attempt)
    {
        for (int escape = 0; escape < 3 && ! menusShow (0)(); ++escape)
        {
            window.pressKey (escapeKey);
            idleUntil (window, menusShow (0), 1.0);
        }

        window.click (660, 599);

        if (! idleUntil (window, menusShow (1), 3.0))
            continue;

        window.idle (0.4);
        window.movePointer (5, 5);

        for (const auto key : { downKey, downKey, downKey, rightKey })
            window.pressKey (key);

        if (! idleUntil (window, menusShow (2), 3.0))
            continue;

        window.idle (3.5);

        for (int press = 0; press < 3 && menusShow (2)(); ++press)
        {
            window.pressKey (returnKey);
            idleUntil (window, menusShow (0), 2.0);
        }

        // Menus also close when the window loses the focus for a moment; a
        // step that was chosen reaches the windows within the next idle calls.
        if (! menusShow (0)() || ! idleUntil (window, stepReachedTheWindows, 10.0))
            continue;

        // Whatever the host still sends arrives, and the plug-in answers it.
        window.idle (0.5);
        return ::testing::AssertionSuccess();
    }

    return ::testing::AssertionFailure() << "no step was chosen in the menus";
}

TEST (EditorMenuThroughHost, ScaleStepResizesTheWindowsHoweverTheHostAnswers)
{
    struct Case
    {
        const char* name;
        Answer answer;
        std::pair<int, int> hostWindowAfter;
    };

    const Case cases[] = {
        { "at once", Answer::resizeAtOnce, { 946, 693 } },
        // As Ardour does it, from another connection, whenever its requests
        // reach the X server.
        { "late, from a second connection", Answer::resizeLateFromSecondConnection, { 946, 693 } },
        // The host's own window is the host's business; the plug-in's grows.
        { "refused", Answer::refuse, originalSize },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        storeUIScale ({});
        VstHost host (TESSARON_PLUGIN_PATH);
        host.start (44100.0, 512);
        EditorWindow window (host, c.answer);
        window.idle (0.3);
        ASSERT_EQ (window.actualSize(), originalSize);
        ASSERT_EQ (window.pluginWindowSize(), originalSize);

        ASSERT_TRUE (takeScaleStepUpTenPercent (window));

        EXPECT_EQ (window.pluginWindowSize(), std::make_pair (946, 693));
        EXPECT_EQ (window.actualSize(), c.hostWindowAfter);

        if (c.answer != Answer::refuse)
        {
            EXPECT_EQ (std::make_pair (window.requestedWidth(), window.requestedHeight()), std::make_pair (946, 693));
        }
    }

    storeUIScale ({});
}
} // namespace
