// Writing a file as a whole, and telling the user why a write failed: with
// the system's own reason, not a guess.

#include "vorn/core/FileWriting.h"

#include <gtest/gtest.h>

namespace
{
class FileWriting : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("file-writing");
    const juce::XmlElement element { "MAP" };
};

TEST_F (FileWriting, ReplacesTheFileAsAWholeAndLeavesNothingBeside)
{
    const auto file = folder.getChildFile ("map.mpcc");
    ASSERT_TRUE (file.replaceWithText (juce::String::repeatedString ("old ", 1000)));

    ASSERT_TRUE (writeXmlDocument (element, file, juce::XmlElement::TextFormat()).wasOk());
    EXPECT_EQ (file.loadFileAsString(), element.toString());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

// A failed write carries the system's reason and leaves no file behind.
TEST_F (FileWriting, AFailedWriteGivesTheSystemsReason)
{
    const std::pair<juce::File, const char*> cases[] = {
        { folder.getChildFile ("no such folder").getChildFile ("map.mpcc"), "No such file or directory" },
        { folder.getChildFile (juce::String::repeatedString ("n", 300)), "File name too long" },
    };

    for (const auto& [file, reason] : cases)
    {
        const auto result = writeXmlDocument (element, file, juce::XmlElement::TextFormat());
        EXPECT_EQ (result.getErrorMessage(), reason);
    }

    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (FileWriting, FailuresAreDescribedByWhatIsInTheWayOrTheSystemsReason)
{
    const auto plainFile = folder.getChildFile ("plain");
    ASSERT_TRUE (plainFile.replaceWithText ("x"));
    ASSERT_TRUE (folder.getChildFile ("taken.tpp").createDirectory());

    const struct
    {
        juce::File file;
        juce::String systemReason, description;
    } cases[] = {
        { folder.getChildFile ("taken.tpp"), "Is a directory", "A folder of that name is in the way." },
        { folder.getChildFile ("missing").getChildFile ("kit.tpp"), "No such file or directory", folder.getChildFile ("missing").getFullPathName() + " does not exist." },
        { plainFile.getChildFile ("kit.tpp"), "Not a directory", plainFile.getFullPathName() + " is not a folder." },
        { folder.getChildFile ("kit.tpp"), "Read-only file system", "Read-only file system." },
        { folder.getChildFile ("kit.tpp"), "No space left on device", "No space left on device." },
        { folder.getChildFile ("kit.tpp"), "Already ends in a point.", "Already ends in a point." },
        { folder.getChildFile ("kit.tpp"), {}, "The disk may be full, or the file may be in use by another program." },
    };

    for (const auto& c : cases)
        EXPECT_EQ (describeWriteFailure (c.file, c.systemReason), c.description) << c.systemReason;
}
} // namespace
