// The main menu of the plug-in's editor, opened in our test host's window
// with real mouse and keyboard input: a UI scale step resizes the editor and
// paints the whole window; it is kept where the host makes room for the new
// size (audioMasterSizeWindow) and taken back where it does not.

#include "EditorWindow.h"
#include "ScaleMenuSteps.h"
#include "StoredPreferences.h"
#include "VstHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Answer = EditorWindow::SizeWindowAnswer;
using namespace ScaleMenuSteps;

// A step that the host takes is kept and stored; one that it refuses is
// taken back within a few seconds, so that the window is never left cut off
// in the host's, and the next window opens at the scale that fits.
TEST (EditorMenuThroughHost, ScaleStepIsKeptOnlyWhereTheHostMakesRoom)
{
    struct Case
    {
        const char* name;
        Answer answer;
        std::pair<int, int> sizeAfter;
    };

    const std::pair<int, int> stepped { 946, 693 };
    const Case cases[] = {
        { "at once", Answer::resizeAtOnce, stepped },
        // As Ardour does it, from another connection, whenever its requests
        // reach the X server.
        { "late, from a second connection", Answer::resizeLateFromSecondConnection, stepped },
        { "refused", Answer::refuse, originalSize },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        storeUIScale ({});

        {
            VstHost host (TESSARON_PLUGIN_PATH);
            host.start (44100.0, 512);
            EditorWindow window (host, c.answer);
            window.idle (0.3);
            ASSERT_EQ (window.actualSize(), originalSize);
            ASSERT_EQ (window.pluginWindowSize(), originalSize);

            ASSERT_TRUE (takeScaleStepUpTenPercent (window));

            EXPECT_TRUE (idleUntil (window, [&]
                                    { return window.pluginWindowSize() == c.sizeAfter; },
                                    5.0));
            // Nothing changes any more.
            window.idle (3.0);
            EXPECT_EQ (window.pluginWindowSize(), c.sizeAfter);
            EXPECT_EQ (window.actualSize(), c.sizeAfter);
        }

        // The plug-in is closed with its host and made anew, and reads the
        // scale that was stored.
        VstHost host (TESSARON_PLUGIN_PATH);
        host.start (44100.0, 512);
        EditorWindow window (host, c.answer);
        window.idle (0.3);
        EXPECT_EQ (std::make_pair (window.requestedWidth(), window.requestedHeight()), c.sizeAfter);
        EXPECT_EQ (window.pluginWindowSize(), c.sizeAfter);
    }

    storeUIScale ({});
}

// A dialog opened while a refused step waits: when the step is taken back,
// the window lays itself out again at the old scale, and its controls stay
// behind the dialog's shade, where no click or drag reaches them.
TEST (EditorMenuThroughHost, ControlsStayBehindTheShadeWhenARefusedStepIsTakenBack)
{
    struct Control
    {
        const char* parameter;
        int x, y;
        bool drag;
    };

    // Strips at both ends of the row, outside the dialog.
    const Control controls[] = {
        { "C Mute", 21, 460, false },
        { "C Level", 39, 348, true },
        { "B Solo", 837, 460, false },
        { "B Pan", 820, 404, true },
    };

    storeUIScale ({});
    VstHost host (TESSARON_PLUGIN_PATH);
    host.start (44100.0, 512);
    EditorWindow window (host, Answer::refuse);
    window.idle (0.3);

    ASSERT_TRUE (takeScaleStepUpTenPercent (window, 1.0f, 0.3));
    window.click ((int) (297.0f * 1.1f), (int) (24.0f * 1.1f));
    ASSERT_TRUE (idleUntil (window, [&]
                            { return window.showsDialogNamed ("Save Sound"); },
                            3.0));
    ASSERT_EQ (window.pluginWindowSize(), editorSizeAt (1.1f)) << "the dialog opened after the step was taken back";

    ASSERT_TRUE (idleUntil (window, [&]
                            { return window.pluginWindowSize() == originalSize; },
                            5.0));
    window.idle (0.3);

    std::vector<float> before;

    for (int i = 0; i < host.effect().numParams; ++i)
        before.push_back (host.getParameter (i));

    for (const auto& control : controls)
    {
        if (control.drag)
            window.drag (control.x, control.y, control.x, control.y - 40);
        else
            window.click (control.x, control.y);
    }

    window.idle (0.2);

    for (int i = 0; i < host.effect().numParams; ++i)
        EXPECT_EQ (host.getParameter (i), before[(size_t) i]) << host.parameterName (i);

    EXPECT_TRUE (window.showsDialogNamed ("Save Sound"));
    storeUIScale ({});
}

// The share of pixels that are not black in the part of the window that lies
// inside the editor's new size and outside its old one. The editor paints
// nearly all of it: black shows only in the gaps between its panels.
double paintedShareOfAddedArea (const EditorWindow::Pixels& pixels, std::pair<int, int> before, std::pair<int, int> after)
{
    int painted = 0, total = 0;

    for (int y = 0; y < std::min (pixels.height, after.second); ++y)
    {
        for (int x = 0; x < std::min (pixels.width, after.first); ++x)
        {
            if (x < before.first && y < before.second)
                continue;

            ++total;
            painted += (pixels.at (x, y) != 0) ? 1 : 0;
        }
    }

    return total == 0 ? 0.0 : (double) painted / total;
}

// After a step the part of the window that the step added is painted at
// once, without waiting for the pointer to pass over it. Whether the
// framework paints it by itself depends on the order in which the X events
// of the resize reach it, so the editor is taken up from 100 % to 200 % a
// step at a time, and every step's new area is looked at.
TEST (EditorMenuThroughHost, EveryScaleStepPaintsTheWholeWindow)
{
    storeUIScale ({});
    VstHost host (TESSARON_PLUGIN_PATH);
    host.start (44100.0, 512);
    EditorWindow window (host, Answer::resizeAtOnce);
    window.idle (0.3);

    auto scale = 1.0f;

    for (int step = 0; step < 10; ++step)
    {
        ASSERT_TRUE (takeScaleStepUpTenPercent (window, scale, 0.3)) << "step " << step + 1;
        const auto before = editorSizeAt (scale);
        scale = std::min (2.0f, scale + 0.1f);
        const auto after = editorSizeAt (scale);
        ASSERT_EQ (window.pluginWindowSize(), after) << "step " << step + 1;

        window.idle (1.0);
        EXPECT_GT (paintedShareOfAddedArea (window.capture(), before, after), 0.8)
            << "step " << step + 1 << " to " << after.first << "x" << after.second;
    }

    storeUIScale ({});
}
} // namespace
