// The plug-in's editor in our test host on a small screen (TESSARON_X_SCREEN,
// set for these tests): a UI scale step up is kept only where the whole
// window fits the screen, and a stored scale too large for the screen opens
// at the largest scale that fits without being written back.

#include "EditorWindow.h"
#include "ScaleMenuSteps.h"
#include "StoredPreferences.h"
#include "VstHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{
using namespace ScaleMenuSteps;

// The screen's size, as the test's X server was started with it.
std::pair<int, int> screenSize()
{
    const char* screen = std::getenv ("TESSARON_X_SCREEN");
    std::pair<int, int> size { 0, 0 };

    if (screen == nullptr || std::sscanf (screen, "%dx%d", &size.first, &size.second) != 2)
        ADD_FAILURE() << "TESSARON_X_SCREEN gives no screen size";

    return size;
}

std::string preferencesText()
{
    std::ifstream file (preferencesFilePath());
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// On a 1000 x 720 screen 110 % (946 x 693) fits with the window manager's
// border, 120 % (1032 x 756) does not. The step that fits is kept and
// stored; the one that does not is taken back, and the preferences are left
// as they were.
TEST (ScaleOnSmallScreen, StepUpIsKeptOnlyWhereTheWholeWindowFitsTheScreen)
{
    ASSERT_EQ (screenSize(), std::make_pair (1000, 720));

    const struct
    {
        const char* stored;
        float scaleBefore;
        std::pair<int, int> sizeAfter;
        bool storedAfter;
    } cases[] = {
        { "", 1.0f, editorSizeAt (1.1f), true },
        { "1.1", 1.1f, editorSizeAt (1.1f), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string ("stored '") + c.stored + "'");
        storeUIScale (c.stored);
        const auto storedText = preferencesText();

        {
            VstHost host (TESSARON_PLUGIN_PATH);
            host.start (44100.0, 512);
            EditorWindow window (host, EditorWindow::SizeWindowAnswer::resizeAtOnce);
            window.idle (0.3);
            ASSERT_EQ (window.pluginWindowSize(), editorSizeAt (c.scaleBefore));

            ASSERT_TRUE (takeScaleStepUpTenPercent (window, c.scaleBefore, 0.3));

            EXPECT_TRUE (idleUntil (
                window, [&]
                { return window.pluginWindowSize() == c.sizeAfter && window.actualSize() == c.sizeAfter; },
                5.0));
            window.idle (1.0);
            EXPECT_EQ (window.pluginWindowSize(), c.sizeAfter);
            EXPECT_EQ (std::make_pair (window.requestedWidth(), window.requestedHeight()), c.sizeAfter);
        }

        // The plug-in saves its preferences when it is deleted with its host.
        EXPECT_EQ (preferencesText() != storedText, c.storedAfter);
    }

    storeUIScale ({});
}

// A scale stored on a larger screen: the window shows at the largest scale
// that fits this one, and the stored scale stays as it was, for the next
// window and the larger screen.
TEST (ScaleOnSmallScreen, StoredScaleTooLargeForTheScreenOpensAtTheLargestThatFits)
{
    ASSERT_EQ (screenSize(), std::make_pair (1000, 720));
    storeUIScale ("1.5");
    const auto storedText = preferencesText();

    for (int opening = 0; opening < 2; ++opening)
    {
        SCOPED_TRACE ("opening " + std::to_string (opening + 1));
        VstHost host (TESSARON_PLUGIN_PATH);
        host.start (44100.0, 512);
        EditorWindow window (host, EditorWindow::SizeWindowAnswer::resizeAtOnce);

        // twm's frame adds its 2 px border on each side: 113 % (971 x 711)
        // is the largest whole percentage whose window fits 1000 x 720
        // (114 % is 980 x 718).
        EXPECT_TRUE (idleUntil (
            window, [&]
            { return window.pluginWindowSize() == editorSizeAt (1.13f) && window.actualSize() == editorSizeAt (1.13f); },
            5.0));
        EXPECT_EQ (std::make_pair (window.requestedWidth(), window.requestedHeight()), editorSizeAt (1.13f));
    }

    EXPECT_EQ (preferencesText(), storedText);
    storeUIScale ({});
}
} // namespace
