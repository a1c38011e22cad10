// Writing a file as a whole, and telling the user why a write failed: with
// the system's own reason, not a guess.

#include "tests/FileSizeLimit.h"
#include "vorn/core/FileWriting.h"

#include <gtest/gtest.h>

namespace
{
class FileWriting : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    // Everything in the folder, hidden files too.
    juce::StringArray namesInFolder() const
    {
        juce::StringArray names;

        for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (file.getFileName());

        names.sort (false);
        return names;
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("file-writing");
    const juce::XmlElement element { "MAP" };
};

juce::XmlElement documentOfSize (int bytes)
{
    juce::XmlElement document ("DOC");
    document.setAttribute ("text", juce::String::repeatedString ("x", bytes));
    return document;
}

std::string bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return { static_cast<const char*> (block.getData()), block.getSize() };
}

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

// A disk that fills up part-way takes only the start of a write; the rest is
// refused with the reason. The old file stays as it was, byte for byte, and
// nothing is left beside it: not for a document that the framework's stream
// would have kept in its buffer until the end, nor for a longer one.
TEST_F (FileWriting, AWriteCutShortKeepsTheOldFileAndGivesTheReason)
{
    const struct
    {
        int documentBytes;
        rlim_t limit;
    } cases[] = {
        { 3000, 1 },
        { 3000, 1500 },
        { 3000, 2999 },
        { 40000, 20480 },
        { 40000, 39990 },
    };

    const auto file = folder.getChildFile ("Kit.tpp");
    const std::string oldBytes = "<?xml version=\"1.0\"?>\n<Tessaron old=\"1\"/>\n";

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.documentBytes) + " bytes, limit " + juce::String ((juce::int64) c.limit));
        ASSERT_TRUE (file.replaceWithData (oldBytes.data(), oldBytes.size()));
        const auto document = documentOfSize (c.documentBytes);
        auto result = juce::Result::ok();

        {
            FileSizeLimit limit (c.limit);
            result = writeXmlDocument (document, file, juce::XmlElement::TextFormat());
        }

        EXPECT_EQ (result.getErrorMessage(), fileSizeLimitReason);
        EXPECT_EQ (bytesOf (file), oldBytes);
        EXPECT_EQ (namesInFolder(), juce::StringArray ("Kit.tpp"));
    }
}

// Every name that the file system takes can be saved: the temporary file's
// name is never longer, in characters or bytes.
TEST_F (FileWriting, NamesAsLongAsTheSystemTakesAreWritten)
{
    const juce::String names[] = {
        juce::String::repeatedString ("n", 245) + ".tpp",
        juce::String::repeatedString ("n", 251) + ".tpp",
        juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 125) + ".tpp",
        juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe6\x97\xa5"), 83) + ".tsnd",
    };

    for (const auto& name : names)
    {
        SCOPED_TRACE (name.getNumBytesAsUTF8());
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
        const auto file = folder.getChildFile (name);

        ASSERT_TRUE (writeXmlDocument (element, file, juce::XmlElement::TextFormat()).wasOk());
        EXPECT_EQ (file.loadFileAsString(), element.toString());
        EXPECT_EQ (namesInFolder(), juce::StringArray (name));
    }
}

// A temporary file that a crash left between writing and renaming is hidden
// and ends in no extension of a list, whatever the name, and is no longer
// than the name, in bytes too.
TEST_F (FileWriting, TemporaryFilesAreHiddenUnlistedAndNoLonger)
{
    const std::pair<juce::String, const char*> cases[] = {
        { "a.tpp", "tpp" },
        { "Kit.tpp", "tpp" },
        { "Snare 2.5.tpp", "tpp" },
        { "User_Default.tpp", "tpp" },
        { "Kick.TSND", "tsnd" },
        { "map.mpcc", "mpcc" },
        { "Tessaron.prefs", "prefs" },
        { "x.tpp.tpp", "tpp" },
        { juce::String::repeatedString ("n", 251) + ".tpp", "tpp" },
        { juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 125) + ".tpp", "tpp" },
    };

    for (const auto& [name, extension] : cases)
    {
        SCOPED_TRACE (name);
        const auto file = folder.getChildFile (name);
        const auto temporary = getTemporaryFileFor (file, "0123abcd");
        const auto temporaryName = temporary.getFileName();

        EXPECT_EQ (temporary.getParentDirectory(), folder);
        EXPECT_TRUE (temporaryName.startsWithChar ('.')) << temporaryName;
        EXPECT_FALSE (temporaryName.endsWithIgnoreCase (juce::String (".") + extension)) << temporaryName;
        EXPECT_LE (temporaryName.length(), name.length()) << temporaryName;
        EXPECT_LE (temporaryName.getNumBytesAsUTF8(), name.getNumBytesAsUTF8()) << temporaryName;
        EXPECT_NE (temporaryName, name);
    }

    EXPECT_EQ (getTemporaryFileFor (folder.getChildFile ("Snare Drum.tpp"), "0123abcd").getFileName(), ".Snar~0123abcd");
}

// A folder at the save's name, empty or not, is no file to replace: the
// write fails and the folder stays with all it holds.
TEST_F (FileWriting, AFolderIsNeverReplaced)
{
    const auto file = folder.getChildFile ("Drums.tpp");

    for (const auto holdsAFile : { false, true })
    {
        SCOPED_TRACE (holdsAFile);
        ASSERT_TRUE (file.createDirectory());

        if (holdsAFile)
        {
            ASSERT_TRUE (file.getChildFile ("kept").replaceWithText ("kept"));
        }

        EXPECT_EQ (findSaveTarget (file), SaveTarget::folder);
        EXPECT_EQ (writeXmlDocument (element, file, juce::XmlElement::TextFormat()).getErrorMessage(), folderInTheWayText);
        EXPECT_TRUE (file.isDirectory());
        EXPECT_EQ (file.getChildFile ("kept").existsAsFile(), holdsAFile);
        EXPECT_EQ (namesInFolder(), juce::StringArray ("Drums.tpp"));
        ASSERT_TRUE (file.deleteRecursively());
    }

    EXPECT_EQ (findSaveTarget (file), SaveTarget::nothing);
    ASSERT_TRUE (file.replaceWithText ("x"));
    EXPECT_EQ (findSaveTarget (file), SaveTarget::file);
    // A device name of Windows is a name like any other here.
    EXPECT_EQ (findSaveTarget (folder.getChildFile ("CON.tpp")), SaveTarget::nothing);
}

// A folder that appears at the file's name after the write looked, empty or
// not, is not replaced by the rename either; the temporary file stays for
// the writer to remove.
TEST_F (FileWriting, TheRenameNeverReplacesAFolder)
{
    const auto file = folder.getChildFile ("Drums.tpp");
    const auto temporary = getTemporaryFileFor (file, "0123abcd");
    ASSERT_TRUE (temporary.replaceWithText ("new"));

    for (const auto holdsAFile : { false, true })
    {
        SCOPED_TRACE (holdsAFile);
        ASSERT_TRUE (file.createDirectory());

        if (holdsAFile)
        {
            ASSERT_TRUE (file.getChildFile ("kept").replaceWithText ("kept"));
        }

        EXPECT_TRUE (moveFileIntoPlace (temporary, file).failed());
        EXPECT_TRUE (file.isDirectory());
        EXPECT_EQ (file.getChildFile ("kept").existsAsFile(), holdsAFile);
        EXPECT_EQ (temporary.loadFileAsString(), "new");
        ASSERT_TRUE (file.deleteRecursively());
    }

    EXPECT_TRUE (moveFileIntoPlace (temporary, file).wasOk());
    EXPECT_EQ (file.loadFileAsString(), "new");
    EXPECT_FALSE (temporary.exists());
}

// The extension is added unless the name ends with it, in any letter case;
// what follows a point in the name stays.
TEST (SaveExtension, TheNameTypedIsTheNameSaved)
{
    const juce::File folder ("/presets");
    const struct
    {
        const char *typed, *extension, *saved;
    } cases[] = {
        { "Kit", "tpp", "Kit.tpp" },
        { "Kit.tpp", "tpp", "Kit.tpp" },
        { "Kit.TPP", "tpp", "Kit.TPP" },
        { "Snare 2.5", "tpp", "Snare 2.5.tpp" },
        { "Kick v1.0", "tpp", "Kick v1.0.tpp" },
        { "x.tsnd", "tpp", "x.tsnd.tpp" },
        { "x.tpp.bak", "tpp", "x.tpp.bak.tpp" },
        { "Kit.", "tpp", "Kit..tpp" },
        { "Kit.tppx", "tpp", "Kit.tppx.tpp" },
        { "Kittpp", "tpp", "Kittpp.tpp" },
        { "Kick.wav", "tsnd", "Kick.wav.tsnd" },
        { "Kick.Tsnd", "tsnd", "Kick.Tsnd" },
        { "v1.2", "mpcc", "v1.2.mpcc" },
        { "Live.MPCC", "mpcc", "Live.MPCC" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (withSaveExtension (folder.getChildFile (c.typed), c.extension), folder.getChildFile (c.saved)) << c.typed;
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
