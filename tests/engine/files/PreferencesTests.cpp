/*
 * Tests where the plug-in's preferences file lives and how the processor reads, checks, sets aside
 * and saves the UI scale stored there. Helpers build the expected paths from XDG_CONFIG_HOME and
 * HOME, write raw bytes and read them back. The fixture deletes every Tessaron.prefs* entry and
 * the earlier folder before and after each test, so each test starts with no file. Tests construct
 * TessaronAudioProcessor objects in nested scopes, since a changed scale reaches the disk when the
 * processor is destroyed, and then compare file contents byte for byte.
 */
#include "engine/files/Preferences.h"
#include "engine/processor/TessaronAudioProcessor.h"
#include "tests/FileSizeLimit.h"
#include "tests/SpecialFiles.h"
#include "vorn/core/SharedConstants.h"
#include "vorn/core/XmlParsing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace
{
// Takes the expected folder straight from XDG_CONFIG_HOME, so these tests need it set to an
// absolute path; ApplicationDataFolderFollowsXdgConfigHome ends by checking that the code under
// test agrees with it.
juce::File configFolder()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}));
}

juce::File preferencesFile()
{
    return configFolder().getChildFile ("Tolvane_Works").getChildFile ("Tessaron.prefs");
}

// The earlier location sits directly under HOME rather than under the config folder; the tests
// expect it to be copied from once and never changed.
juce::File earlierPreferencesFile()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {})).getChildFile ("Tolvane_Works").getChildFile ("Tessaron.prefs");
}

// An unreadable file is renamed to the preferences name plus ".unreadable"; when that name is
// taken, the tests expect "2" appended, so setAsideFile ("2") names the second one.
juce::File setAsideFile (const char* suffix = "")
{
    return preferencesFile().getSiblingFile (juce::String ("Tessaron.prefs.unreadable") + suffix);
}

// Reproduces the XML layout of a properties file holding one value. storedValue is pasted in
// unescaped, so a case can put any text, including non-numbers, in the attribute.
juce::String scaleFileText (const juce::String& storedValue)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"UI_Scale\" val=\""
           + storedValue + "\"/>\n</PROPERTIES>\n";
}

// A failed ASSERT here returns only from this helper, not from the calling test. createDirectory
// also succeeds when the folder already exists, which lets several files share one folder.
void writeFile (const juce::File& file, const std::string& bytes)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
}

std::string bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    // The string is built with an explicit length, so zero bytes in binary cases are kept and
    // comparisons are exact.
    return { static_cast<const char*> (block.getData()), block.getSize() };
}

// Sets an environment variable for the life of the object.
class ScopedEnvironmentVariable
{
public:
    // The old value is read before setenv overwrites it, so the destructor can put it back; name
    // is only borrowed, so it must outlive the object, as string literals do.
    ScopedEnvironmentVariable (const char* nameToSet, const char* value)
        : name (nameToSet), previous (juce::SystemStats::getEnvironmentVariable (nameToSet, {}))
    {
        ::setenv (name, value, 1);
    }

    ~ScopedEnvironmentVariable() { ::setenv (name, previous.toRawUTF8(), 1); }

private:
    const char* name;
    juce::String previous;
};

class Preferences : public ::testing::Test
{
protected:
    void SetUp() override { removeFiles(); }
    void TearDown() override { removeFiles(); }

    // The pattern catches the file itself and any set-aside copies, and deleteRecursively also
    // removes a folder or special file left in its place. The whole earlier folder under HOME goes
    // too, so the copy-once tests start from nothing.
    static void removeFiles()
    {
        for (const auto& file : preferencesFile().getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "Tessaron.prefs*"))
            file.deleteRecursively();

        earlierPreferencesFile().getParentDirectory().deleteRecursively();
    }
};

TEST_F (Preferences, FileIsTheFrameworksPropertiesFileInTheApplicationDataFolder)
{
    // Both paths must match the helpers built from the same environment variables, so the tests
    // and the processor agree on where to look.
    EXPECT_EQ (getPreferencesFile(), preferencesFile());
    EXPECT_EQ (getEarlierPreferencesFile(), earlierPreferencesFile());

    const auto options = getPreferencesOptions();
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
    EXPECT_FALSE (options.doNotSave);

    const auto preferences = createPreferencesFile();
    EXPECT_EQ (preferences->getFile(), preferencesFile());
    // With no file on disk, the created PropertiesFile holds no keys.
    EXPECT_TRUE (preferences->getAllProperties().size() == 0);
}

TEST_F (Preferences, ApplicationDataFolderFollowsXdgConfigHome)
{
    const auto home = juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}));

    {
        ScopedEnvironmentVariable variable ("XDG_CONFIG_HOME", home.getChildFile ("elsewhere").getFullPathName().toRawUTF8());
        EXPECT_EQ (getPreferencesFile(), home.getChildFile ("elsewhere/Tolvane_Works/Tessaron.prefs"));
    }

    // An empty or relative XDG_CONFIG_HOME is ignored, as the XDG base-directory rules require an
    // absolute path, and the folder falls back to HOME/.config.
    for (const char* ignored : { "", "relative/folder" })
    {
        ScopedEnvironmentVariable variable ("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ (getUserApplicationDataFolder(), home.getChildFile (".config")) << ignored;
    }

    EXPECT_EQ (getUserApplicationDataFolder(), configFolder());
}

TEST_F (Preferences, MissingFileGivesScaleOne)
{
    TessaronAudioProcessor processor;

    EXPECT_EQ (processor.uiScale, 1.0f);
    ASSERT_NE (processor.preferences, nullptr);
    // Constructing the processor with no file leaves nothing pending, so destruction writes
    // nothing, as UnchangedScaleLeavesTheFileAlone checks.
    EXPECT_FALSE (processor.preferences->needsToBeSaved());
}

struct StoredScaleCase
{
    const char* description;
    juce::String fileText;
    float expectedScale;
};

// The window is the base size times the scale: a stored scale outside the
// menu's range (1.0 to 2.0), or no number at all, gives the default, and the
// file keeps what it holds.
TEST_F (Preferences, StoredScaleOutsideTheMenusRangeGivesTheDefault)
{
    // 1.10000002384185791015625 is the exact decimal value of the float 1.1f, so it must come back
    // as 1.1f. The last five cases spoil the key, since key names are case sensitive, or the XML
    // itself, and give the default just like a number out of range.
    const StoredScaleCase cases[] = {
        { "below one", scaleFileText ("0.5"), 1.0f },
        { "exactly one", scaleFileText ("1.0"), 1.0f },
        { "negative", scaleFileText ("-2"), 1.0f },
        { "one and a half", scaleFileText ("1.5"), 1.5f },
        { "a step of the menu", scaleFileText ("1.10000002384185791015625"), 1.1f },
        { "exactly two", scaleFileText ("2"), 2.0f },
        { "just above two", scaleFileText ("2.0000001"), 1.0f },
        { "above the menu's range", scaleFileText ("2.7"), 1.0f },
        { "ten", scaleFileText ("10"), 1.0f },
        { "a hundred", scaleFileText ("100"), 1.0f },
        { "1e30", scaleFileText ("1e30"), 1.0f },
        { "not a number", scaleFileText ("large"), 1.0f },
        { "NaN", scaleFileText ("nan"), 1.0f },
        { "infinity", scaleFileText ("inf"), 1.0f },
        { "minus infinity", scaleFileText ("-inf"), 1.0f },
        { "beyond a float", scaleFileText ("1e300"), 1.0f },
        { "beyond a double", scaleFileText ("1e999"), 1.0f },
        { "key in other letter case", scaleFileText ("1.5").replace ("UI_Scale", "ui_scale"), 1.0f },
        { "truncated XML", scaleFileText ("1.5").dropLastCharacters (20), 1.0f },
        { "other root element", scaleFileText ("1.5").replace ("PROPERTIES", "SETTINGS"), 1.0f },
        { "empty file", "", 1.0f },
        { "binary rubbish", juce::String::repeatedString ("\x01\x7f\x13", 50), 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        // Clears the set-aside copy a previous unreadable case may have left, so each case starts
        // alone.
        removeFiles();
        writeFile (preferencesFile(), c.fileText.toStdString());

        {
            TessaronAudioProcessor processor;
            EXPECT_EQ (processor.uiScale, c.expectedScale);
        }

        // An unreadable case may have been renamed aside. If the file is still there, reading it
        // must not have rewritten it, even where its value was rejected.
        if (preferencesFile().existsAsFile())
        {
            EXPECT_EQ (bytesOf (preferencesFile()), c.fileText.toStdString()) << "the file is not written";
        }
    }
}

// The menu holds the scale in its range; whatever else is asked for is held
// to it too, so the window never takes a size beyond it.
TEST_F (Preferences, ScaleSetOutsideTheRangeIsHeldToIt)
{
    // Each pair is the scale asked for and the scale kept. Values are clamped to 1.0..2.0: +inf
    // goes to 2.0, while -inf and NaN go to 1.0.
    const std::pair<float, float> cases[] = {
        { 1.5f, 1.5f },
        { 0.5f, 1.0f },
        { 3.0f, 2.0f },
        { std::numeric_limits<float>::infinity(), 2.0f },
        { -std::numeric_limits<float>::infinity(), 1.0f },
        { std::numeric_limits<float>::quiet_NaN(), 1.0f },
    };

    TessaronAudioProcessor processor;

    for (const auto& [asked, expected] : cases)
    {
        SCOPED_TRACE (asked);
        processor.setUIScale (asked);
        EXPECT_EQ (processor.uiScale, expected);
        // The clamped value, not the one asked for, is what goes into the properties, so a later
        // save stores it.
        EXPECT_EQ ((double) processor.preferences->getDoubleValue ("UI_Scale"), (double) expected);
    }
}

TEST_F (Preferences, FolderInPlaceOfTheFileGivesScaleOne)
{
    ASSERT_TRUE (preferencesFile().createDirectory());

    TessaronAudioProcessor processor;
    EXPECT_EQ (processor.uiScale, 1.0f);
}

// The preferences are read when the host creates the plug-in. Something
// other than a regular file in their place is left as it is, and neither
// read nor written.
TEST_F (Preferences, SpecialFileInPlaceIsLeftAloneAndGivesScaleOne)
{
    for (const auto& c : specialFileCases)
    {
        SCOPED_TRACE (c.name);
        removeFiles();
        ASSERT_TRUE (makeSpecialFile (c.kind, preferencesFile()));

        {
            TessaronAudioProcessor processor;
            EXPECT_EQ (processor.uiScale, 1.0f);
            // Setting a scale makes destruction try to save. The checks below show that the
            // special file was neither replaced nor renamed aside.
            processor.setUIScale (1.5f);
        }

        EXPECT_TRUE (preferencesFile().exists());
        EXPECT_FALSE (setAsideFile().exists());
        // A directory must still be a directory, and any other kind must not have become one.
        EXPECT_EQ (preferencesFile().isDirectory(), c.kind == SpecialFile::directory);
    }

    removeFiles();
}

TEST_F (Preferences, ScaleIsSavedOnDestructionAndReadByTheNextProcessor)
{
    for (const float scale : { 1.25f, 1.1f, 2.0f })
    {
        SCOPED_TRACE (scale);
        // Each scale starts from no file, so the second processor can only have read what the
        // first one saved.
        preferencesFile().deleteFile();

        {
            TessaronAudioProcessor first;
            first.setUIScale (scale);

            EXPECT_EQ (first.uiScale, scale);
            EXPECT_TRUE (first.preferences->needsToBeSaved());
            EXPECT_FALSE (preferencesFile().exists()); // saved later, not at once
        }

        // Stored as XML, the double-precision value of the float scale.
        const auto document = XmlParsing::parseFile (preferencesFile(), FileKind::preferences);
        ASSERT_NE (document, nullptr);
        EXPECT_TRUE (document->hasTagName ("PROPERTIES"));
        const auto* entry = document->getChildByAttribute ("name", "UI_Scale");
        ASSERT_NE (entry, nullptr);
        // The stored text must parse to the float widened to double. For 1.1f that is
        // 1.10000002384185791015625, not 1.1, so the next processor gets 1.1f back exactly.
        EXPECT_EQ (entry->getStringAttribute ("val").getDoubleValue(), (double) scale);

        TessaronAudioProcessor second;
        EXPECT_EQ (second.uiScale, scale);
    }
}

// A save that the disk cuts short keeps the old file, byte for byte, with
// nothing beside it, and gives the reason; the change stays to be saved.
TEST_F (Preferences, AWriteCutShortKeepsTheOldFile)
{
    const auto oldText = scaleFileText ("1.5").toStdString();
    writeFile (preferencesFile(), oldText);

    {
        TessaronAudioProcessor processor;
        processor.setUIScale (1.25f);
        auto result = juce::Result::ok();

        {
            // While limit is in scope, writing is cut short after 16 bytes, and the save must fail
            // with fileSizeLimitReason.
            FileSizeLimit limit (16);
            result = processor.preferences->saveChanges();
        }

        EXPECT_EQ (result.getErrorMessage(), fileSizeLimitReason);
        EXPECT_EQ (bytesOf (preferencesFile()), oldText);
        // Exactly one file remains in the folder, so no partly written temporary file is left
        // beside the old one.
        EXPECT_EQ (preferencesFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);
        EXPECT_TRUE (processor.preferences->needsToBeSaved());
    }

    // The change was still pending when the limit ended, so the first processor's destruction
    // saved 1.25, and this one reads it.
    TessaronAudioProcessor next;
    EXPECT_EQ (next.uiScale, 1.25f);
}

TEST_F (Preferences, UnchangedScaleLeavesTheFileAlone)
{
    {
        TessaronAudioProcessor processor;
    }

    EXPECT_FALSE (preferencesFile().exists());
}
// Files on which the framework's reader never returns or overflows its
// stack, and others it cannot read: each is renamed aside, kept for the user,
// and the scale is 1.0. An earlier set-aside file is never overwritten.
TEST_F (Preferences, UnreadableFileIsMovedAsideBeforeTheFrameworkReadsIt)
{
    std::string deep;

    // 200,000 nested opening tags, about 2.4 MB. The "1,000 levels" case takes the first 1000 × 12
    // characters of it.
    for (int i = 0; i < 200000; ++i)
        deep += "<PROPERTIES>";

    const std::pair<const char*, std::string> cases[] = {
        { "instruction and text, unclosed", "<PROPERTIES><?pi x?>text" },
        { "instruction and text, well-formed", "<PROPERTIES><?pi x?>text</PROPERTIES>" },
        { "200,000 levels", deep },
        { "1,000 levels", deep.substr (0, 1000 * std::string ("<PROPERTIES>").size()) },
        { "document type with an entity", "<!DOCTYPE P [<!ENTITY e \"1.5\">]><PROPERTIES><VALUE name=\"UI_Scale\" val=\"&e;\"/></PROPERTIES>" },
        { "binary", std::string ("PROP\x01\x00\x00\x00\xff\xff", 10) },
    };

    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE (name);
        removeFiles();
        // Because an earlier set-aside file already exists, the new one must take the "2" name and
        // leave this one untouched.
        writeFile (setAsideFile(), "an earlier one");
        writeFile (preferencesFile(), bytes);

        {
            TessaronAudioProcessor processor;
            EXPECT_EQ (processor.uiScale, 1.0f);
            EXPECT_FALSE (preferencesFile().exists());
            EXPECT_EQ (bytesOf (setAsideFile()), "an earlier one");
            EXPECT_EQ (bytesOf (setAsideFile ("2")), bytes);

            // After the file is moved aside, a new scale must still save to the normal place and
            // be read by the next processor.
            processor.setUIScale (1.5f);
        }

        TessaronAudioProcessor next;
        EXPECT_EQ (next.uiScale, 1.5f);
    }
}

TEST_F (Preferences, FileFromItsEarlierPlaceIsCopiedOnce)
{
    writeFile (earlierPreferencesFile(), scaleFileText ("1.75").toStdString());

    {
        TessaronAudioProcessor processor;
        EXPECT_EQ (processor.uiScale, 1.75f);
        // The first processor copies the earlier file byte for byte into the new place before
        // reading it.
        EXPECT_EQ (bytesOf (preferencesFile()), bytesOf (earlierPreferencesFile()));
        processor.setUIScale (1.25f);
    }

    // From now on the file in its new place counts; the earlier one is left.
    TessaronAudioProcessor processor;
    EXPECT_EQ (processor.uiScale, 1.25f);
    // Saving 1.25 changed only the new file; the earlier one still holds 1.75.
    EXPECT_EQ (bytesOf (earlierPreferencesFile()), scaleFileText ("1.75").toStdString());
}

TEST_F (Preferences, UnreadableFileInItsEarlierPlaceIsLeftAlone)
{
    writeFile (earlierPreferencesFile(), "<PROPERTIES><?pi x?>text");

    TessaronAudioProcessor processor;
    EXPECT_EQ (processor.uiScale, 1.0f);
    // An unreadable earlier file is neither copied nor renamed aside, and the scale is the
    // default.
    EXPECT_FALSE (preferencesFile().exists());
    EXPECT_EQ (bytesOf (earlierPreferencesFile()), "<PROPERTIES><?pi x?>text");
}
} // namespace
