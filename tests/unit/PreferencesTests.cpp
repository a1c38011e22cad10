/*
 * Checks how the processor keeps its UI scale in a JUCE PropertiesFile, stored as XML under HOME.
 * getPreferencesOptions() sets where and how the file is written, and createPreferencesFile()
 * opens it. Each TessaronAudioProcessor reads the scale when it is constructed. It falls back to 1
 * for anything unreadable, non-finite or below one, and sets no upper bound. A changed scale is
 * not written at once; it is in the file once the processor has been destroyed. The fixture
 * deletes the whole folder before and after each test, so every test starts with no file and
 * leaves none behind.
 */
#include "engine/Preferences.h"
#include "engine/TessaronAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
juce::File homeFolder()
{
    // An empty HOME gives a default File rather than the user's real folder.
    return juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}));
}

juce::File preferencesFile()
{
    return homeFolder().getChildFile ("Tolvane_Works").getChildFile ("Tessaron.prefs");
}

juce::String scaleFileText (const juce::String& storedValue)
{
    // The smallest PropertiesFile XML holding a single UI_Scale entry with the given text as its
    // value.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"UI_Scale\" val=\""
           + storedValue + "\"/>\n</PROPERTIES>\n";
}

class Preferences : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Removing the whole folder, not just the file, also clears a folder left by
        // FolderInPlaceOfTheFileGivesScaleOne.
        preferencesFile().getParentDirectory().deleteRecursively();
    }

    void TearDown() override
    {
        preferencesFile().getParentDirectory().deleteRecursively();
    }
};

TEST_F (Preferences, FileIsTheFrameworksPropertiesFileInTheMakersFolder)
{
    const auto options = getPreferencesOptions();
    EXPECT_EQ (options.getDefaultFile(), preferencesFile());
    // Saving waits 3000 ms and uses XML. Key names are matched with their letter case, which the
    // "other letter case" case below depends on.
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
    EXPECT_FALSE (options.doNotSave);

    const auto preferences = createPreferencesFile();
    EXPECT_EQ (preferences->getFile(), preferencesFile());
    // With no file present, nothing is loaded.
    EXPECT_TRUE (preferences->getAllProperties().size() == 0);
}

TEST_F (Preferences, MissingFileGivesScaleOne)
{
    TessaronAudioProcessor processor;

    EXPECT_EQ (processor.uiScale, 1.0f);
    ASSERT_NE (processor.preferences, nullptr);
    // Reading defaults must not mark the file as changed; otherwise destruction would write a
    // file.
    EXPECT_FALSE (processor.preferences->needsToBeSaved());
}

struct StoredScaleCase
{
    const char* description;
    juce::String fileText;
    float expectedScale;
};

TEST_F (Preferences, StoredScaleIsAtLeastOneWithNoUpperBound)
{
    // Anything below one, non-finite, unparsable or beyond float range falls back to 1, and larger
    // values are kept as written. A lower-case key, a cut file, another root element, an empty
    // file and binary content also give 1.
    const StoredScaleCase cases[] = {
        { "below one", scaleFileText ("0.5"), 1.0f },
        { "exactly one", scaleFileText ("1.0"), 1.0f },
        { "negative", scaleFileText ("-2"), 1.0f },
        { "one and a half", scaleFileText ("1.5"), 1.5f },
        { "above the menu's range", scaleFileText ("2.7"), 2.7f },
        { "three", scaleFileText ("3.0"), 3.0f },
        { "not a number", scaleFileText ("large"), 1.0f },
        { "NaN", scaleFileText ("nan"), 1.0f },
        { "infinity", scaleFileText ("inf"), 1.0f },
        { "beyond a float", scaleFileText ("1e300"), 1.0f },
        { "key in other letter case", scaleFileText ("1.5").replace ("UI_Scale", "ui_scale"), 1.0f },
        { "truncated XML", scaleFileText ("1.5").dropLastCharacters (20), 1.0f },
        { "other root element", scaleFileText ("1.5").replace ("PROPERTIES", "SETTINGS"), 1.0f },
        { "empty file", "", 1.0f },
        { "binary rubbish", juce::String::repeatedString ("\x01\x7f\x13", 50), 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        ASSERT_TRUE (preferencesFile().getParentDirectory().createDirectory());
        // Writes the case text with no Unicode marker or byte-order mark, using "\n" line endings.
        ASSERT_TRUE (preferencesFile().replaceWithText (c.fileText, false, false, "\n"));

        // A fresh processor for each case, since the scale is read only when it is constructed.
        TessaronAudioProcessor processor;
        EXPECT_EQ (processor.uiScale, c.expectedScale);
    }
}

TEST_F (Preferences, FolderInPlaceOfTheFileGivesScaleOne)
{
    // A directory sitting where the file should be cannot be read as properties.
    ASSERT_TRUE (preferencesFile().createDirectory());

    TessaronAudioProcessor processor;
    EXPECT_EQ (processor.uiScale, 1.0f);
}

TEST_F (Preferences, ScaleIsSavedOnDestructionAndReadByTheNextProcessor)
{
    // 1.1f has no exact binary form, so this case shows that the file holds the float's own double
    // value rather than 1.1.
    for (const float scale : { 1.25f, 1.1f, 2.0f })
    {
        SCOPED_TRACE (scale);
        preferencesFile().deleteFile();

        {
            TessaronAudioProcessor first;
            first.setUIScale (scale);

            EXPECT_EQ (first.uiScale, scale);
            EXPECT_TRUE (first.preferences->needsToBeSaved());
            // The save is delayed, so the file first appears after the processor is destroyed
            // below.
            EXPECT_FALSE (preferencesFile().exists()); // saved later, not at once
        }

        // Stored as XML, the double-precision value of the float scale.
        const auto document = juce::parseXML (preferencesFile());
        ASSERT_NE (document, nullptr);
        EXPECT_TRUE (document->hasTagName ("PROPERTIES"));
        const auto* entry = document->getChildByAttribute ("name", "UI_Scale");
        ASSERT_NE (entry, nullptr);
        // Compared as a double, so a value rounded on its way to text would fail here.
        EXPECT_EQ (entry->getStringAttribute ("val").getDoubleValue(), (double) scale);

        TessaronAudioProcessor second;
        EXPECT_EQ (second.uiScale, scale);
    }
}

TEST_F (Preferences, UnchangedScaleLeavesTheFileAlone)
{
    {
        TessaronAudioProcessor processor;
    }

    // A processor that never changes the scale leaves no file behind.
    EXPECT_FALSE (preferencesFile().exists());
}
} // namespace
