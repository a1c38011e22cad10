// Opening folders and addresses on the desktop: every path reaches xdg-open
// as one argument, exactly as it is, and nothing in a name is ever run.

#include "vorn/core/DesktopOpener.h"
#include "tests/FakeXdgOpen.h"

#include <gtest/gtest.h>

namespace
{
// Each test starts with an empty "opened" folder under FakeXdgOpen::home(), deleted first so that
// anything left by an earlier run is gone. TearDown removes that folder and any "pwned" file.
class DesktopOpener : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = FakeXdgOpen::home().getChildFile ("opened");
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override
    {
        folder.deleteRecursively();
        FakeXdgOpen::home().getChildFile ("pwned").deleteFile();
    }

    // Passes only if xdg-open was started with exactly one argument equal to expected, and
    // FakeXdgOpen::commandWasRun() reports nothing run.
    void expectOpenedWith (const juce::String& expected)
    {
        const auto arguments = desktop.takeArguments();
        ASSERT_TRUE (arguments.has_value()) << "xdg-open was not started";
        ASSERT_EQ (arguments->size(), 1) << arguments->joinIntoString ("|");
        EXPECT_EQ ((*arguments)[0], expected);
        EXPECT_FALSE (FakeXdgOpen::commandWasRun());
        // This is cleared after every check, not only in TearDown, because one test makes several
        // checks in a loop.
        FakeXdgOpen::home().getChildFile ("pwned").deleteFile();
    }

    FakeXdgOpen desktop;
    vorn::DesktopOpener opener;
    juce::File folder;
};

// A folder is shown as itself, a file by the folder that holds it.
TEST_F (DesktopOpener, FolderNamesReachXdgOpenAsOneArgument)
{
    // Each hostile name becomes a real folder. A file inside it is revealed by the folder's path,
    // and a file URL must arrive as a plain path.
    for (const auto* name : hostileFolderNames)
    {
        SCOPED_TRACE (name);
        const auto hostile = folder.getChildFile (name);
        ASSERT_TRUE (hostile.createDirectory());

        EXPECT_TRUE (opener.revealInFileBrowser (hostile));
        expectOpenedWith (hostile.getFullPathName());

        const auto file = hostile.getChildFile ("TessaronLog.txt");
        ASSERT_TRUE (file.replaceWithText ("log"));
        EXPECT_TRUE (opener.revealInFileBrowser (file));
        expectOpenedWith (hostile.getFullPathName());

        EXPECT_TRUE (opener.openAddress (juce::URL (hostile.getChildFile ("guide.html"))));
        expectOpenedWith (hostile.getChildFile ("guide.html").getFullPathName());
    }
}

TEST_F (DesktopOpener, WebAddressIsHandedOnAsItsText)
{
    // The query holds shell substitutions, and toString(true) keeps them, so the exact text must
    // pass through unchanged.
    const juce::URL address ("https://example.org/guide?a=$(cd;touch%20pwned)&b=`x`");
    EXPECT_TRUE (opener.openAddress (address));
    expectOpenedWith (address.toString (true));
}

TEST_F (DesktopOpener, NothingStartsForAMissingFolder)
{
    EXPECT_FALSE (opener.revealInFileBrowser (folder.getChildFile ("missing").getChildFile ("file.txt")));
    // The folder holding the file does not exist, so revealInFileBrowser fails and takeArguments
    // finds no start of xdg-open.
    EXPECT_FALSE (desktop.takeArguments (500).has_value());
}
} // namespace
