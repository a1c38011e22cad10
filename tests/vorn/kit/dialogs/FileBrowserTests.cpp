// The file dialogs' browser without a window: where it starts, which file a
// name stands for, what may be taken, and where Return leads; what its list
// shows of a folder, hostile entries included, and how rows are picked and
// taken.

#include "tests/SpecialFiles.h"
#include "tests/UiTestSupport.h"
#include "vorn/core/FolderListing.h"
#include "vorn/kit/dialogs/FileBrowser.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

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

    // Runs the message loop until the list has shown its folder.
    static void waitUntilListed (vorn::FileBrowser& browser)
    {
        ASSERT_TRUE (UiTestSupport::runMessagesUntil ([&browser]
                                                      { return ! browser.getList().isStillListing(); }));
    }

    // The names the list shows, in order, a folder's with a "/" after it.
    static juce::StringArray shownNames (vorn::FileBrowser& browser)
    {
        juce::StringArray names;
        auto& list = browser.getList();

        for (int row = 0; row < list.getNumEntries(); ++row)
            names.add (list.getEntry (row)->name + (list.getEntry (row)->isFolder ? "/" : ""));

        return names;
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
        { true, "~kit", true },
        { true, "~", true },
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
        const auto expected = juce::String (c.name).isEmpty() ? juce::File() : juce::File (folder.getFullPathName() + "/" + c.name);
        EXPECT_EQ (browser.getChosenFile(), expected) << c.name;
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

// The list shows the folders and the files of the pattern, in natural order,
// hidden ones left out; entries that cannot be read (a FIFO, a link to a
// device, a loop of links) are listed without being opened, and a name that
// is no valid UTF-8 is shown as the preset lists show it.
TEST_F (FileBrowserTest, ListsFoldersAndTheFilesOfItsPatternInNaturalOrder)
{
    for (const auto* name : { "Kit 10.tpp", "Kit 9.tpp", "upper.TPP", "two\nlines.tpp", "sound.tsnd", ".hidden.tpp" })
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("x")) << name;

    ASSERT_TRUE (folder.getChildFile (".hidden folder").createDirectory());
    ASSERT_TRUE (makeSpecialFile (SpecialFile::fifo, folder.getChildFile ("fifo.tpp")));
    ASSERT_TRUE (makeSpecialFile (SpecialFile::linkToDevZero, folder.getChildFile ("zero.tpp")));
    ASSERT_EQ (::symlink ("loop.tpp", folder.getChildFile ("loop.tpp").getFullPathName().toRawUTF8()), 0);

    const auto invalidName = folder.getFullPathName().toStdString() + "/bad\xff\xfe name.tpp";
    const auto descriptor = ::open (invalidName.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE (descriptor, 0);
    ::close (descriptor);

    juce::String invalidAsListed;

    for (const auto& file : listFilesInNameOrder (folder, "tpp"))
        if (file.getFileName().startsWith ("bad"))
            invalidAsListed = file.getFileName();

    ASSERT_TRUE (invalidAsListed.isNotEmpty());

    vorn::FileBrowser browser (false, folder, "*.tpp");
    waitUntilListed (browser);
    juce::StringArray expected ({ "fifo.tpp", "Kit 9.tpp", "Kit 10.tpp", "kit.tpp", "loop.tpp", "sub/", "two\nlines.tpp", "upper.TPP", "zero.tpp" });
    expected.insert (0, invalidAsListed);
    EXPECT_EQ (shownNames (browser), expected) << shownNames (browser).joinIntoString ("|");
    EXPECT_EQ (browser.getList().getFile (0), folder.getChildFile (invalidAsListed));
}

// A row picked with the mouse or the keys names its file in the name box; a
// name typed before the folder is read selects its row once it is; Return or
// a double click takes a file, or goes into a folder.
TEST_F (FileBrowserTest, RowsArePickedAndTakenWithTheKeysAndTheMouse)
{
    ASSERT_TRUE (folder.getChildFile ("later.tpp").replaceWithText ("x"));
    vorn::FileBrowser browser (false, folder, "*.tpp");
    browser.setBounds (0, 0, 500, 300);
    int confirmed = 0;
    browser.onConfirm = [&confirmed]
    { ++confirmed; };

    auto& list = browser.getList();
    browser.setFileName ("kit.tpp");
    waitUntilListed (browser);
    ASSERT_EQ (shownNames (browser), juce::StringArray ({ "kit.tpp", "later.tpp", "sub/" }));
    EXPECT_EQ (list.getSelectedFile(), folder.getChildFile ("kit.tpp"));

    list.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (list.getSelectedFile(), folder.getChildFile ("later.tpp"));
    EXPECT_EQ (browser.getFileName(), "later.tpp");

    list.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (confirmed, 1);

    auto* firstRow = list.getViewport()->getViewedComponent()->getComponentAt (10, list.getRowHeight() / 2);
    ASSERT_NE (firstRow, nullptr);
    firstRow->mouseDoubleClick (UiTestSupport::mouseEventOn (*firstRow, {}, 2));
    EXPECT_EQ (browser.getFileName(), "kit.tpp");
    EXPECT_EQ (confirmed, 2);

    list.keyPressed (juce::KeyPress (juce::KeyPress::endKey));
    list.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (browser.getFolder(), folder.getChildFile ("sub"));
    EXPECT_EQ (confirmed, 2);
    waitUntilListed (browser);
    EXPECT_EQ (list.getNumEntries(), 0);
    EXPECT_EQ (list.getSelectedFile(), juce::File());
}

// Going to another folder while a large one is still being read shows the
// other folder's entries only, whatever the order in which the reads end.
TEST_F (FileBrowserTest, OnlyTheLastFolderAskedForIsShown)
{
    const auto large = home.getChildFile ("large");
    ASSERT_TRUE (large.createDirectory());

    for (int index = 0; index < 3000; ++index)
        ASSERT_TRUE (large.getChildFile ("Kit " + juce::String (index) + ".tpp").create());

    vorn::FileBrowser browser (false, large, "*.tpp");
    browser.setFolder (folder);
    waitUntilListed (browser);
    EXPECT_EQ (shownNames (browser), juce::StringArray ({ "kit.tpp", "sub/" }));

    browser.setFolder (large);
    waitUntilListed (browser);
    EXPECT_EQ (browser.getList().getNumEntries(), 3000);
    EXPECT_EQ (shownNames (browser)[1], "Kit 1.tpp");
    large.deleteRecursively();
}
} // namespace
