// Listing a folder's files of one extension in the same order on every file
// system: the extension in any letter case, names ordered without regard to
// case; and the preset and sound lists made of them, whose entries tell
// themselves apart and each stand for their own file.

#include "vorn/core/FileBrowsingList.h"
#include "vorn/core/FolderListing.h"

#include <gtest/gtest.h>

namespace
{
class FolderListing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File (juce::SystemStats::getEnvironmentVariable ("TESSARON_TEST_HOME", {})).getChildFile ("listing");
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    void createFiles (const juce::StringArray& names) const
    {
        for (const auto& name : names)
            ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("x"));
    }

    juce::StringArray listedNames (const juce::String& extension) const
    {
        juce::StringArray names;

        for (const auto& file : listFilesInNameOrder (folder, extension))
            names.add (file.getFileName());

        return names;
    }

    juce::File folder;
};

TEST_F (FolderListing, NamesInOrderWithoutRegardToCase)
{
    // Created in an order that no sorting gives, so that a listing in creation
    // or hash order shows.
    createFiles ({ "06_Rim.tpp", "03_Hat.tpp", "b.tpp", "01_Kick.tpp", "A.tpp", "a_b.tpp", "ab.tpp", "10_Tom.tpp", "C.tpp" });

    EXPECT_EQ (listedNames ("tpp"),
               juce::StringArray ({ "01_Kick.tpp", "03_Hat.tpp", "06_Rim.tpp", "10_Tom.tpp", "A.tpp", "ab.tpp", "a_b.tpp", "b.tpp", "C.tpp" }));
}

TEST_F (FolderListing, NamesThatDifferOnlyInCaseComeInAFixedOrder)
{
    createFiles ({ "kick.tpp", "KICK.tpp", "Kick.tpp" });

    EXPECT_EQ (listedNames ("tpp"), juce::StringArray ({ "KICK.tpp", "Kick.tpp", "kick.tpp" }));
}

TEST_F (FolderListing, ExtensionMatchesInAnyCaseAndNothingElse)
{
    createFiles ({ "Upper.TPP", "Mixed.Tpp", "plain.tpp", "notes.txt", "archive.tpp.bak", "tpp", "Snare.tppx" });
    ASSERT_TRUE (folder.getChildFile ("Folder.tpp").createDirectory());
    ASSERT_TRUE (folder.getChildFile ("Folder.tpp").getChildFile ("Inner.tpp").replaceWithText ("x"));

    const juce::StringArray expected { "Mixed.Tpp", "plain.tpp", "Upper.TPP" };
    EXPECT_EQ (listedNames ("tpp"), expected);
    EXPECT_EQ (listedNames (".tpp"), expected) << "the extension may come with its dot";

    const auto files = listFilesInNameOrder (folder, "tpp");
    ASSERT_EQ (files.size(), 3);
    EXPECT_EQ (files[0], folder.getChildFile ("Mixed.Tpp")) << "full files, in the folder";
}

TEST_F (FolderListing, MissingFolderOrPlainFileGivesNothing)
{
    EXPECT_TRUE (listFilesInNameOrder (folder.getChildFile ("missing"), "tpp").isEmpty());
    EXPECT_TRUE (listFilesInNameOrder (juce::File(), "tpp").isEmpty());

    createFiles ({ "file.tpp" });
    EXPECT_TRUE (listFilesInNameOrder (folder.getChildFile ("file.tpp"), "tpp").isEmpty());
}
using BrowsingList = FolderListing;

TEST_F (BrowsingList, EntriesThatWouldLookAlikeShowTheirWholeFileNames)
{
    // Kit.tpp and Kit.TPP would both be "Kit"; shown as Kit.tpp, the first
    // would then look like the entry of Kit.tpp.tpp, which shows its whole
    // name in turn. kit.tpp differs from them in letter case and keeps "kit".
    createFiles ({ "Kit.tpp", "Snare.tpp", "Kit.tpp.tpp", "Kit.TPP", "kit.tpp" });
    const FileBrowsingList list (folder, "tpp");

    const juce::StringArray fileNames { "Kit.TPP", "Kit.tpp", "kit.tpp", "Kit.tpp.tpp", "Snare.tpp" };
    EXPECT_EQ (list.getNames(), juce::StringArray ({ "Kit.TPP", "Kit.tpp", "kit", "Kit.tpp.tpp", "Snare" }));
    ASSERT_EQ (list.size(), fileNames.size());

    for (int index = 0; index < list.size(); ++index)
        EXPECT_EQ (list.getFile (index), folder.getChildFile (fileNames[index])) << index;

    for (const int outside : { -1, list.size() })
        EXPECT_EQ (list.getFile (outside), juce::File()) << outside;

    EXPECT_TRUE (FileBrowsingList (folder.getChildFile ("missing"), "tpp").isEmpty());
    EXPECT_TRUE (FileBrowsingList().getNames().isEmpty());
}

TEST_F (BrowsingList, CurrentEntryIsKnownByItsNameAndAmongAlikeNamesByItsFile)
{
    createFiles ({ "Kit.tpp", "Kit.TPP", "kit.tpp", "Kit.tpp.tpp", "Snare.tpp" });
    const FileBrowsingList list (folder, "tpp");
    const auto pathOf = [this] (const char* fileName)
    { return folder.getChildFile (fileName).getFullPathName(); };

    struct Case
    {
        const char* name;
        juce::String path;
        int expected;
    };

    const Case cases[] = {
        { "Kit", pathOf ("Kit.tpp"), 1 },
        { "Kit", pathOf ("Kit.TPP"), 0 },
        { "Kit", "", 0 }, // no path: the first of that name
        { "Kit", pathOf ("Snare.tpp"), 0 }, // a path under another name does not count
        { "Kit", folder.getChildFile ("MIDI/Kit.tpp").getFullPathName(), 0 },
        { "kit", "", 2 },
        { "Kit.tpp", "", 3 },
        { "Snare", pathOf ("Kit.tpp"), 4 },
        { "KIT", pathOf ("Kit.tpp"), -1 }, // letter case counts
        { "Kit.TPP", pathOf ("Kit.TPP"), -1 }, // shown names are no preset names
        { "", "", -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (list.indexOfCurrent (c.name, c.path), c.expected) << c.name << " " << c.path;
}
} // namespace
