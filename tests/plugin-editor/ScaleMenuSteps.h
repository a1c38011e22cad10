#pragma once

// Taking UI scale steps in the plug-in's editor through its main menu, in
// our test host's window, with real mouse and keyboard input.

#include "EditorWindow.h"

#include <gtest/gtest.h>

#include <utility>

namespace ScaleMenuSteps
{
inline const std::pair<int, int> originalSize { 860, 630 };

constexpr unsigned long downKey = 0xff54, rightKey = 0xff53, returnKey = 0xff0d, escapeKey = 0xff1b;

// Calls the editor's idle until the check holds or the time is up.
template <typename Check>
inline bool idleUntil (EditorWindow& window, Check check, double seconds)
{
    for (double waited = 0.0; waited < seconds; waited += 0.1)
    {
        if (check())
            return true;

        window.idle (0.1);
    }

    return check();
}

// Calls the editor's idle until the check holds or the time is up, moving
// the pointer by one pixel about a point every few calls while mayNudge()
// holds. The plug-in reads its X events only when its connection has new
// data: an event that its own requests to the X server (such as those of a
// menu's timer) have already read in waits there until the next one
// arrives, which the user's hand, never quite still, sends soon.
template <typename Check, typename MayNudge>
inline bool idleNudgingUntil (EditorWindow& window, std::pair<int, int> at, Check check, double seconds, MayNudge mayNudge)
{
    for (int tenths = 1; tenths <= (int) (seconds * 10.0); ++tenths)
    {
        if (check())
            return true;

        window.idle (0.1);

        if (tenths % 3 == 0 && mayNudge())
            window.movePointer (at.first + (tenths / 3) % 2, at.second);
    }

    return check();
}

template <typename Check>
inline bool idleNudgingUntil (EditorWindow& window, std::pair<int, int> at, Check check, double seconds)
{
    return idleNudgingUntil (window, at, check, seconds, []
                             { return true; });
}

// The editor's size at a UI scale, as the editor computes it in single
// precision.
inline std::pair<int, int> editorSizeAt (float scale)
{
    return { (int) (scale * (float) originalSize.first), (int) (scale * (float) originalSize.second) };
}

// The cog of the preset bar at the editor's current scale, then "UI SCALE"
// and its "+10%", each key sent once its menu shows. The pointer rests where
// nothing of the editor reacts to it, and the user reads the sub-menu for a
// while: after a few seconds the editor, unpainted for that long, lets go of
// its drawing buffer, so that the step's paint is the first one after it.
//
// While a menu is waited for (see idleNudgingUntil), the pointer moves by one pixel about where it rests every few idle calls,
// and never once the step has reached the windows: the expose events of the
// step's resize may wait in the same way, and the editor paints the whole
// window without them.
//
// A menu closes itself when the window loses the focus for a moment: until
// "+10%" is chosen the menus are closed and opened again. Return is pressed
// again only while the sub-menu still shows, so the step is never taken
// twice, and a step that reaches the windows late, after the menus were
// given up on, is a step taken.
inline ::testing::AssertionResult takeScaleStepUpTenPercent (EditorWindow& window, float scaleBefore = 1.0f, double readingSeconds = 3.5)
{
    const auto menusShow = [&] (int count)
    { return [&window, count]
      { return window.countShownPopupWindows() == count; }; };
    const auto sizeBefore = editorSizeAt (scaleBefore);
    const auto requestsBefore = window.countSizeRequests();
    const auto stepReachedTheWindows = [&]
    { return window.requestedWidth() != sizeBefore.first || window.pluginWindowSize() != sizeBefore
             || window.countSizeRequests() != requestsBefore; };
    const std::pair<int, int> cog { (int) (660.0f * scaleBefore), (int) (599.0f * scaleBefore) };
    const std::pair<int, int> rest { 5, 5 };
    const auto idleNudgingUntil = [&] (std::pair<int, int> at, auto check, double seconds)
    { return ScaleMenuSteps::idleNudgingUntil (window, at, check, seconds, [&]
                                               { return ! stepReachedTheWindows(); }); };

    for (int attempt = 0; attempt < 8; ++attempt)
    {
        for (int escape = 0; escape < 3 && ! menusShow (0)(); ++escape)
        {
            window.pressKey (escapeKey);
            idleNudgingUntil (rest, menusShow (0), 1.0);
        }

        if (! menusShow (0)())
            continue;

        if (stepReachedTheWindows())
            break;

        window.click (cog.first, cog.second);

        if (! idleNudgingUntil (cog, menusShow (1), 3.0))
            continue;

        window.idle (0.4);
        window.movePointer (rest.first, rest.second);

        for (const auto key : { downKey, downKey, downKey })
            window.pressKey (key);

        for (int press = 0; press < 3 && menusShow (1)(); ++press)
        {
            window.pressKey (rightKey);
            idleNudgingUntil (rest, menusShow (2), 2.0);
        }

        if (! menusShow (2)())
            continue;

        window.idle (readingSeconds);

        for (int press = 0; press < 3 && menusShow (2)(); ++press)
        {
            window.tapKey (returnKey);
            idleNudgingUntil (rest, menusShow (0), 2.0);
        }

        // A step that was chosen reaches the windows within the next idle
        // calls.
        if (menusShow (0)() && idleUntil (window, stepReachedTheWindows, 10.0))
            break;
    }

    if (! stepReachedTheWindows())
        return ::testing::AssertionFailure() << "no step was chosen in the menus";

    // Whatever the host still sends arrives, and the plug-in answers it.
    window.idle (0.5);
    return ::testing::AssertionSuccess();
}
} // namespace ScaleMenuSteps
