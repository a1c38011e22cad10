// The file dialogs' browser without a window: where it starts, which file a
// name stands for, what may be taken, and where Return leads.

#include "tests/UiTestSupport.h"
#include "vorn/kit/dialogs/FileBrowser.h"

#include <gtest/gtest.h>

namespace
{
using UiTestSupport::findInside;
using UiTestSupport::runMessagesUntil;

class FileBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (folder.getChildFile ("sub").createDirectory());
        ASSERT_TRUE (folder.getChildFile ("kit.tpp").replaceWithText ("x"));
    }

    void TearDown() override { folder.deleteRecursively(); }

    // Types the name into the browser's name box and presses Return there.
    static void typeAndReturn (vorn::FileBrowser& browser, const juce::String& name)
    {
        auto* nameBox = findInside<juce::TextEditor> (browser);
        ASSERT_NE (nameBox, nullptr);
        nameBox->setText (name);
        nameBox->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        runMessagesUntil ([] { return false; }, 50);
    }

    const juce::File home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const juce::File folder = home.getChildFile ("browsed");
};

TEST_F (FileBrowserTest, StartsInAFolderThatExistsAndTakesOnlyWhatMayBeTaken)
{
    vorn::FileBrowser missing (true, folder.getChildFile ("gone").getChildFile ("deeper"), "*.tpp");
    EXPECT_EQ (missing.getFolder(), folder);
    EXPECT_EQ (missing.getPlaceNames(), juce::StringArray ({ "/", "Home folder" }));
    EXPECT_TRUE (missing.showsFilesLike (folder.getChildFile ("other.TPP")));
    EXPECT_FALSE (missing.showsFilesLike (folder.getChildFile ("kit.tsnd")));

    const struct
    {
        bool saving;
        const char* name;
        bool valid;
    } cases[] = {
        { true, "", false },
        { true, "new kit", true },
        { true, "kit.tpp", true },
        { true, "sub", false },
        { false, "new kit", false },
        { false, "kit.tpp", true },
        { false, "sub", false },
    };

    for (const auto& c : cases)
    {
        vorn::FileBrowser browser (c.saving, folder, "*.tpp");
        browser.setFileName (c.name);
        EXPECT_EQ (browser.isChosenFileValid(), c.valid) << c.name << (c.saving ? " to save" : " to open");
        EXPECT_EQ (browser.getChosenFile(), juce::String (c.name).isEmpty() ? juce::File() : folder.getChildFile (c.name)) << c.name;
    }
}

// Return on a folder's name goes into it, on a path goes to its folder with
// the name kept, and on a name that may be taken takes it.
TEST_F (FileBrowserTest, ReturnGoesIntoFoldersOrTakesTheFile)
{
    vorn::FileBrowser browser (true, folder, "*.tpp");
    int confirmed = 0;
    browser.onConfirm = [&confirmed]
    { ++confirmed; };

    typeAndReturn (browser, "sub");
    EXPECT_EQ (browser.getFolder(), folder.getChildFile ("sub"));
    EXPECT_EQ (browser.getFileName(), "");
    EXPECT_EQ (confirmed, 0);

    typeAndReturn (browser, "../live kit");
    EXPECT_EQ (browser.getFolder(), folder);
    EXPECT_EQ (browser.getFileName(), "live kit");
    EXPECT_EQ (browser.getChosenFile(), folder.getChildFile ("live kit"));
    EXPECT_EQ (confirmed, 1);
}
} // namespace
