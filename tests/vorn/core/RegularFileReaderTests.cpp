// The one way the instrument reads its files: regular files only, each kind
// up to its size.

#include "tests/SpecialFiles.h"
#include "vorn/core/RegularFileReader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

namespace
{
// Fixture that gives each test an empty folder under the home directory and deletes the folder
// with everything in it afterwards.
class RegularFiles : public ::testing::Test
{
protected:
    void SetUp() override { folder.createDirectory(); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File write (const juce::String& name, size_t numBytes)
    {
        const auto file = folder.getChildFile (name);
        // The temporary ofstream is destroyed at the end of this statement, so the bytes are
        // flushed and the file closed before it is returned and read.
        std::ofstream (file.getFullPathName().toStdString(), std::ios::binary) << std::string (numBytes, 'x');
        return file;
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("regular-files");
};

TEST_F (RegularFiles, EachKindIsReadUpToItsSize)
{
    const struct
    {
        FileKind kind;
        juce::int64 size;
    } kinds[] = {
        { FileKind::preset, 128 * 1024 },
        { FileKind::sound, 16 * 1024 },
        { FileKind::midiMap, 64 * 1024 },
        { FileKind::preferences, 16 * 1024 },
        { FileKind::userDirectories, 16 * 1024 },
    };

    // Each kind is read at exactly its limit and refused at one byte more.
    for (const auto& k : kinds)
    {
        SCOPED_TRACE (k.size);
        EXPECT_EQ (getMaximumFileSize (k.kind), k.size);

        juce::MemoryBlock contents;
        EXPECT_EQ (readRegularFile (write ("full", (size_t) k.size), k.kind, contents), FileReadResult::read);
        EXPECT_EQ ((juce::int64) contents.getSize(), k.size);
        EXPECT_EQ (contents[0], 'x');

        EXPECT_EQ (readRegularFile (write ("over", (size_t) k.size + 1), k.kind, contents), FileReadResult::tooLarge);
        // The refused read empties the block, which the read before had filled with a full file's
        // bytes.
        EXPECT_EQ (contents.getSize(), 0u);
    }

    juce::MemoryBlock contents;
    // An empty file counts as read, not missing, and yields zero bytes.
    EXPECT_EQ (readRegularFile (write ("empty", 0), FileKind::preset, contents), FileReadResult::read);
    EXPECT_EQ (contents.getSize(), 0u);

    // A link to a regular file is followed.
    const auto link = folder.getChildFile ("link");
    ASSERT_EQ (::symlink (write ("target", 10).getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    EXPECT_EQ (readRegularFile (link, FileKind::sound, contents), FileReadResult::read);
    EXPECT_EQ (contents.getSize(), 10u);
}

// Refused at once, without waiting for a writer or reading without end.
TEST_F (RegularFiles, AnythingElseIsRefused)
{
    for (const auto& c : specialFileCases)
    {
        SCOPED_TRACE (c.name);
        const auto file = folder.getChildFile ("special");
        ASSERT_TRUE (makeSpecialFile (c.kind, file));

        // The block starts non-empty so the check can show that a refusal clears it.
        juce::MemoryBlock contents ("left over", 9);
        EXPECT_EQ (readRegularFile (file, FileKind::preset, contents), FileReadResult::notRegular);
        EXPECT_EQ (contents.getSize(), 0u);
    }

    juce::MemoryBlock contents;
    // /dev/null is a character device, so it is refused as not regular even though it would read
    // as empty.
    EXPECT_EQ (readRegularFile (juce::File ("/dev/null"), FileKind::preset, contents), FileReadResult::notRegular);
    EXPECT_EQ (readRegularFile (folder.getChildFile ("missing"), FileKind::preset, contents), FileReadResult::missing);
    // A default-constructed File has an empty path and counts as missing.
    EXPECT_EQ (readRegularFile (juce::File(), FileKind::preset, contents), FileReadResult::missing);

    // A file of the kernel's that reports no size but has contents.
    EXPECT_EQ (readRegularFile (juce::File ("/proc/self/status"), FileKind::preset, contents), FileReadResult::tooLarge);

    const auto dangling = folder.getChildFile ("dangling");
    ASSERT_EQ (::symlink (folder.getChildFile ("nowhere").getFullPathName().toRawUTF8(), dangling.getFullPathName().toRawUTF8()), 0);
    // A link whose target is absent counts as missing, not as a link that was refused.
    EXPECT_EQ (readRegularFile (dangling, FileKind::preset, contents), FileReadResult::missing);

    if (::geteuid() != 0) // the superuser reads whatever the permissions say
    {
        const auto locked = write ("locked", 10);
        // Mode 0 removes every permission, so the open fails for a user other than the superuser,
        // and that failure counts as missing.
        ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), 0), 0);
        EXPECT_EQ (readRegularFile (locked, FileKind::preset, contents), FileReadResult::missing);
    }
}
} // namespace
