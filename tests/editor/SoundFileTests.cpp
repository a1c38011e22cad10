/*
 * Checks how a part's sound panel saves, loads, lists and steps through sound files in a folder on
 * disk. SoundFileFixture empties that folder and the panel's cached list before each test, so each
 * test reads only the files it writes. partValues snapshots one part's stored parameters, so a
 * load can be compared with the state before it. Tests write raw text to reach the reader with bad
 * input, and check that a failed load or save leaves the part's values and name as they were.
 * GestureCounter listens on the processor to count the change gestures that a load sends the host.
 */
#include "editor/SoundFileValueText.h"
#include "tests/FileSizeLimit.h"
#include "tests/PartParameterLists.h"
#include "tests/SpecialFiles.h"
#include "tests/editor/SoundPanelFixture.h"
#include "vorn/core/XmlParsing.h"

#include <gtest/gtest.h>

#include <clocale>

namespace
{
// The attributes a sound file holds, in the order it writes them; partValues and the
// attribute-order test both rely on this order.
const BaseIDs& storedAttributes = soundFileAttributeIDs;

// Part parameters that a sound file leaves out, so a load must not touch them.
const char* const unstoredParameters[] = { "Pan", "Trigger_Probability", "Velocity_Random_Amount", "Solo", "Mute" };

// A panel on an empty sound folder, with helpers to fill the folder.
struct SoundFileFixture : SoundPanelFixture
{
    // The base fixture builds the panel first, and that panel may already have listed files; the
    // folder is emptied and the cached list cleared afterwards, so each test starts from nothing.
    explicit SoundFileFixture (int part = 0) : SoundPanelFixture (part)
    {
        folder = panel->getSoundFolder();
        folder.deleteRecursively();
        folder.createDirectory();
        panel->soundFiles = {};
    }

    // Removes every file a test wrote, so tests never see each other's files.
    ~SoundFileFixture() { folder.deleteRecursively(); }

    juce::File writeFile (const juce::String& fileName, const juce::String& text)
    {
        auto file = folder.getChildFile (fileName);
        // Overwrites any file of that name; tests reuse names such as case.tsnd from one case to
        // the next.
        file.replaceWithText (text);
        return file;
    }

    // A sound file that holds only its name.
    juce::File writeNamedSound (const juce::String& fileName, const juce::String& soundName)
    {
        // The name is spliced in unescaped, so callers pass only names that are plain attribute
        // text.
        return writeFile (fileName, "<TESSARON_SOUND Sound_Name=\"" + soundName + "\"/>");
    }

    // The name the processor holds for the panel's own part.
    juce::String currentName() { return processor.soundNames[panel->partIndex]; }

    std::vector<float> partValues (int part)
    {
        // One value per entry of storedAttributes, in that order, so two snapshots compare element
        // by element.
        std::vector<float> values;

        for (const auto* attribute : storedAttributes)
            values.push_back (normalised (id (attribute, part)));

        return values;
    }

    juce::File folder;
};

// Counts the change gestures that reach the host.
struct GestureCounter : juce::AudioProcessorListener
{
    // Only gesture begins and ends are counted; value changes are ignored.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begun; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ended; }

    int begun = 0;
    int ended = 0;
};
} // namespace

// Random values on part 0 go through a file to part 4; the unstored parameters differ between the
// two parts, so a load that copied them would show.
TEST (SoundFiles, SavedSoundLoadsIntoAnotherPartWithItsNameAndLeavesItsMixAlone)
{
    SoundFileFixture f (0);
    juce::Random random (17);

    for (const auto* attribute : storedAttributes)
        f.setNormalised (f.id (attribute, 0), random.nextFloat());

    for (const auto* name : unstoredParameters)
    {
        f.setNormalised (f.id (name, 0), 0.9f);
        f.setNormalised (f.id (name, 4), 0.2f);
    }

    const auto file = f.folder.getChildFile ("Deep Tom.tsnd");
    f.panel->saveSoundFile (file);
    EXPECT_EQ (f.processor.soundNames[0], "Deep Tom");

    // A second panel on the same processor, for part 4, with no MIDI-learn manager.
    SynthEngineComponent otherPanel (f.processor, 4, juce::Colours::orange, nullptr, &f.bipolarLook, &f.transparentLook);
    otherPanel.loadSoundFile (file);

    const auto saved = f.partValues (0);
    const auto loaded = f.partValues (4);

    for (size_t i = 0; i < saved.size(); ++i)
        EXPECT_FLOAT_EQ (loaded[i], saved[i]) << storedAttributes[i];

    // Part 4 keeps its 0.2, compared after a round trip through the parameter's range because the
    // parameter may not hold 0.2 exactly.
    for (const auto* name : unstoredParameters)
        EXPECT_FLOAT_EQ (f.normalised (f.id (name, 4)), f.processor.parameters.getParameter (f.id (name, 4))->convertTo0to1 (f.processor.parameters.getParameter (f.id (name, 4))->convertFrom0to1 (0.2f))) << name;

    // The name comes from the file name given at the save.
    EXPECT_EQ (f.processor.soundNames[4], "Deep Tom");
}

// A sound that could not be written keeps the part's name: the name is
// taken only once the file is there.
TEST (SoundFiles, FailedSaveKeepsThePartsName)
{
    SoundFileFixture f;
    f.processor.soundNames.set (0, "Before");
    // A plain file where a folder should be makes any path beneath it unwritable.
    const auto notAFolder = f.folder.getChildFile ("plain file");
    ASSERT_TRUE (notAFolder.replaceWithText ("in the way"));

    const auto result = f.panel->saveSoundFile (notAFolder.getChildFile ("Snare.tsnd"));
    EXPECT_TRUE (result.failed());
    EXPECT_EQ (result.getErrorMessage(), "Could not write sound to file.");
    EXPECT_EQ (f.processor.soundNames[0], "Before");

    // The same panel saves once the path is writable, and only then takes the file's name.
    EXPECT_TRUE (f.panel->saveSoundFile (f.folder.getChildFile ("Snare.tsnd")).wasOk());
    EXPECT_EQ (f.processor.soundNames[0], "Snare");
    notAFolder.deleteFile();
}

// A sound whose write the disk cuts short keeps the old file, byte for byte,
// with nothing beside it, gives the reason, and keeps the part's name.
TEST (SoundFiles, AWriteCutShortKeepsTheOldSound)
{
    SoundFileFixture f;
    f.processor.soundNames.set (0, "Before");
    const auto file = f.writeNamedSound ("Snare.tsnd", "Old snare");
    juce::String systemReason;
    auto result = juce::Result::ok();

    {
        // The limit holds only inside this block, so the checks below and the fixture's cleanup
        // write freely.
        FileSizeLimit limit (100);
        result = f.panel->saveSoundFile (file, &systemReason);
    }

    EXPECT_EQ (result.getErrorMessage(), "Could not write sound to file.");
    EXPECT_EQ (systemReason, fileSizeLimitReason);
    EXPECT_EQ (file.loadFileAsString(), "<TESSARON_SOUND Sound_Name=\"Old snare\"/>");
    // A single child means no partial or temporary file was left beside the old one.
    EXPECT_EQ (f.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    EXPECT_EQ (f.processor.soundNames[0], "Before");
}

TEST (SoundFiles, FileHoldsTheStoredParametersInOrderThenTheName)
{
    SoundFileFixture f;
    const auto file = f.folder.getChildFile ("Rim.tsnd");
    f.panel->saveSoundFile (file);

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text;
    EXPECT_FALSE (text.contains ("DOCTYPE"));

    const auto element = XmlParsing::parseFile (file, FileKind::sound);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getTagName(), "TESSARON_SOUND");
    // 34 attributes: the 33 stored parameters, then Sound_Name.
    ASSERT_EQ (element->getNumAttributes(), 34);

    for (int i = 0; i < 33; ++i)
        EXPECT_EQ (element->getAttributeName (i), storedAttributes[(size_t) i]);

    EXPECT_EQ (element->getAttributeName (33), "Sound_Name");
    // The name is the file name without its extension.
    EXPECT_EQ (element->getStringAttribute ("Sound_Name"), "Rim");
    EXPECT_EQ (element->getNumChildElements(), 0);
}

// A sound saved under a file name that holds characters XML cannot carry is
// written as a document that loads again, its name made safe.
TEST (SoundFiles, NamesThatXmlCannotCarryAreWrittenSoThatTheSoundLoadsAgain)
{
    // Each pair holds the bytes of a file name and the bytes the loaded sound name must equal,
    // while Cutoff must still load.
    const std::pair<const char*, const char*> names[] = {
        { "a\x01z", "a\xef\xbf\xbdz" },
        { "a\xef\xbf\xbe", "a\xef\xbf\xbd" },
    };

    for (const auto& [bytes, stored] : names)
    {
        SCOPED_TRACE (stored);
        // A fresh fixture for each case, so the folder holds only that case's file.
        SoundFileFixture f;
        f.setNormalised (f.id ("Cutoff", 0), 0.3f);
        const auto file = f.folder.getChildFile (juce::String::fromUTF8 (bytes) + ".tsnd");
        f.panel->saveSoundFile (file);

        // Cutoff is moved away from the saved 0.3, so the check below shows that the file was
        // read.
        f.setNormalised (f.id ("Cutoff", 0), 0.9f);
        f.panel->loadSoundFile (file);
        EXPECT_NEAR (f.normalised (f.id ("Cutoff", 0)), 0.3f, 0.001f);
        EXPECT_EQ (f.currentName(), juce::String::fromUTF8 (stored));
    }
}

TEST (SoundFiles, ValuesAreWrittenWithTwentyDigitsAndADecimalPointInAnyLocale)
{
    // This sets the locale for the whole process, and it is reset to "C" at the end; the skip
    // returns before that reset only when setting failed and the locale is unchanged.
    const auto* germanLocale = std::setlocale (LC_ALL, "de_DE.UTF-8");

    if (germanLocale == nullptr)
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (tools/install-dependencies.sh makes it)";

    char printed[32];
    std::snprintf (printed, sizeof (printed), "%.1f", 0.5);
    EXPECT_STREQ (printed, "0,5"); // the locale is really in effect

    // Twenty significant digits show the float's exact binary value, so 0.1f is not written as
    // 0.1. Trailing zeros are dropped (0.5, 0.75, and whole numbers bare), a small value takes
    // exponent form, and all use a point, never a comma.
    EXPECT_EQ (formatSoundFileValue (0.1f), "0.10000000149011611938");
    EXPECT_EQ (formatSoundFileValue (0.5f), "0.5");
    EXPECT_EQ (formatSoundFileValue (0.0f), "0");
    EXPECT_EQ (formatSoundFileValue (1.0f), "1");
    EXPECT_EQ (formatSoundFileValue (0.75f), "0.75");
    EXPECT_EQ (formatSoundFileValue (0.00001f), "9.9999997473787516356e-06");

    std::setlocale (LC_ALL, "C");
}

TEST (SoundFiles, RootTagIsComparedWithoutCaseAndBadFilesChangeNothing)
{
    SoundFileFixture f;
    const auto cutoff = f.id ("Cutoff", 0);

    struct Case
    {
        const char* text;
        bool loads;
    };

    // Each case is raw file text and whether it should load; only a single well-formed element
    // with the sound tag, in any letter case, loads.
    const Case cases[] = {
        { "<tessaron_sound Cutoff=\"0.25\" Sound_Name=\"Lower\"/>", true },
        { "<Tessaron_Sound Cutoff=\"0.25\" Sound_Name=\"Mixed\"/>", true },
        { "<TESSARON_PRESET Cutoff=\"0.25\" Sound_Name=\"Other\"/>", false },
        { "this is not XML", false },
        { "", false },
        { "<TESSARON_SOUND Cutoff=\"0.25\" Sound_Name=\"Cut\"", false },
        { "<TESSARON_SOUND Cutoff=\"0.25\" Sound_Name=\"Open\">", false },
        { "<TESSARON_SOUND Cutoff=\"0.25\" Sound_Name=\"Twice\"/><TESSARON_SOUND/>", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // Cutoff and the name are reset before each case, since a case that loads changes both.
        f.setNormalised (cutoff, 0.75f);
        f.processor.soundNames.set (0, "Before");
        const auto before = f.partValues (0);

        f.panel->loadSoundFile (f.writeFile ("case.tsnd", c.text));

        if (c.loads)
        {
            // 0.25 is read from the file; the name only has to differ from Before.
            EXPECT_NEAR (f.normalised (cutoff), 0.25f, 0.001f);
            EXPECT_NE (f.currentName(), "Before");
        }
        else
        {
            EXPECT_EQ (f.partValues (0), before);
            EXPECT_EQ (f.currentName(), "Before");
        }
    }

    // A file that does not exist also leaves the name alone.
    f.panel->loadSoundFile (f.folder.getChildFile ("missing.tsnd"));
    EXPECT_EQ (f.currentName(), "Before");
}

TEST (SoundFiles, MissingOrUnreadableAttributesRewriteTheCurrentValues)
{
    SoundFileFixture f;
    GestureCounter gestures;
    f.processor.addListener (&gestures);
    // With this flag false, a load sends gestures to the host.
    f.processor.randomiser.hostIsAbletonLive = false;

    const auto before = f.partValues (0);
    // Only Sound_Name, plus Pan, which is not stored, and Extra, which is unknown. No value
    // changes, yet all 33 stored parameters are written again, each in its own begin/end gesture.
    f.panel->loadSoundFile (f.writeFile ("only name.tsnd", "<TESSARON_SOUND Sound_Name=\"Stored Name\" Pan=\"0.1\" Extra=\"1\"/>"));

    EXPECT_EQ (f.partValues (0), before);
    EXPECT_EQ (gestures.begun, 33);
    EXPECT_EQ (gestures.ended, 33);
    EXPECT_EQ (f.currentName(), "Stored Name");

    // Ableton Live gets the values without gestures.
    f.processor.randomiser.hostIsAbletonLive = true;
    // An empty element sends no gestures under this flag, and with no Sound_Name the name becomes
    // empty.
    f.panel->loadSoundFile (f.writeFile ("only name.tsnd", "<TESSARON_SOUND/>"));
    EXPECT_EQ (gestures.begun, 33);
    EXPECT_TRUE (f.currentName().isEmpty());
    f.processor.randomiser.hostIsAbletonLive = false;

    // Text that is no number reads as 0; values that are not finite keep the
    // current value.
    f.setNormalised (f.id ("Drive", 0), 0.5f);
    f.setNormalised (f.id ("Level", 0), 0.5f);
    f.setNormalised (f.id ("Resonance", 0), 0.5f);
    const auto level = f.normalised (f.id ("Level", 0));
    const auto resonance = f.normalised (f.id ("Resonance", 0));
    // 1e999 counts here as not finite, like nan, so only Drive changes.
    f.panel->loadSoundFile (f.writeFile ("odd.tsnd", "<TESSARON_SOUND Drive=\"loud\" Level=\"nan\" Resonance=\"1e999\"/>"));
    EXPECT_EQ (f.normalised (f.id ("Drive", 0)), 0.0f);
    EXPECT_EQ (f.normalised (f.id ("Level", 0)), level);
    EXPECT_EQ (f.normalised (f.id ("Resonance", 0)), resonance);

    f.processor.removeListener (&gestures);
}

// A sound's name is cut to the length of a name that a person types, on a
// character boundary, however long the file holds it.
TEST (SoundFiles, LongStoredNameIsCut)
{
    SoundFileFixture f;
    // Expected names are 256 characters long: 256 k's, or "a" plus 255 repeats of this sequence,
    // so the cut counts characters, not bytes. A name of exactly 256 characters stays whole.
    const juce::String snowmen = juce::String::repeatedString (juce::String::fromUTF8 ("\xe2\x98\x83"), 300);
    const std::pair<juce::String, juce::String> cases[] = {
        { juce::String::repeatedString ("k", 10000), juce::String::repeatedString ("k", 256) },
        { "a" + snowmen, "a" + snowmen.substring (0, 255) },
        { juce::String::repeatedString ("k", 256), juce::String::repeatedString ("k", 256) },
    };

    for (const auto& [stored, kept] : cases)
    {
        // Built through XmlElement so the attribute is escaped as in a written file.
        juce::XmlElement sound ("TESSARON_SOUND");
        sound.setAttribute ("Sound_Name", stored);
        f.panel->loadSoundFile (f.writeFile ("long.tsnd", sound.toString()));
        EXPECT_EQ (f.currentName(), kept);
    }
}

// Values outside 0..1 are held at the nearer end before the host hears of
// them.
TEST (SoundFiles, ValuesOutsideTheRangeAreHeldAtItsEndsBeforeTheHostIsTold)
{
    struct ToldValues : juce::AudioProcessorListener
    {
        // Records every value the host is told of, so that each one can be checked against 0..1.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float value) override { values.push_back (value); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        std::vector<float> values;
    };

    SoundFileFixture f;
    ToldValues told;
    f.processor.addListener (&told);

    // -3 and -1e300 are held at 0; 5 and 1e300 are held at 1.
    f.panel->loadSoundFile (f.writeFile ("wide.tsnd", "<TESSARON_SOUND Cutoff=\"-3.0\" Level=\"5.0\" Drive=\"1e300\" Cutoff_Prob=\"-1e300\"/>"));
    f.processor.removeListener (&told);

    // An empty record would pass the range check without testing anything.
    ASSERT_FALSE (told.values.empty());

    for (const auto value : told.values)
        EXPECT_TRUE (value >= 0.0f && value <= 1.0f) << value;

    EXPECT_EQ (f.normalised (f.id ("Cutoff", 0)), 0.0f);
    EXPECT_EQ (f.normalised (f.id ("Level", 0)), 1.0f);
    EXPECT_EQ (f.normalised (f.id ("Drive", 0)), 1.0f);
    EXPECT_EQ (f.normalised (f.id ("Cutoff_Prob", 0)), 0.0f);
}

// A random sound (RANDOM: PRESETS) never reads anything but a regular file.
TEST (SoundFiles, SpecialFilesInTheSoundFolderLoadNothing)
{
    // Each kind of non-regular file is made under a sound file's name in a fresh folder.
    for (const auto& c : specialFileCases)
    {
        SCOPED_TRACE (c.name);
        SoundFileFixture f;
        f.processor.soundNames.set (0, "Before");
        const auto before = f.partValues (0);
        ASSERT_TRUE (makeSpecialFile (c.kind, f.folder.getChildFile ("Only.tsnd")));

        // A random pick, whose only candidate is the special file, and a direct load must both
        // leave the part unchanged.
        f.panel->loadRandomSound();
        f.panel->loadSoundFile (f.folder.getChildFile ("Only.tsnd"));

        EXPECT_EQ (f.partValues (0), before);
        EXPECT_EQ (f.currentName(), "Before");
    }
}

TEST (SoundFiles, ListHoldsSoundFilesInNameOrderWhateverTheCaseOfTheirExtension)
{
    SoundFileFixture f;
    // Only regular files ending in the sound extension, in any letter case, are listed: notes.txt
    // and the folder named like a sound are left out, and hidden files are not.
    f.writeNamedSound ("snare.tsnd", "snare");
    f.writeNamedSound ("Kick.TSND", "Kick");
    f.writeNamedSound ("kick.soft.tsnd", "kick.soft");
    f.writeNamedSound (".hidden.tsnd", ".hidden");
    f.writeFile ("notes.txt", "");
    f.folder.getChildFile ("folder.tsnd").createDirectory();

    // File names in order: "kick.soft.tsnd" comes before "Kick.TSND".
    EXPECT_EQ (f.panel->findSoundFiles().getNames(), juce::StringArray ({ ".hidden", "kick.soft", "Kick", "snare" }));

    f.panel->refreshSoundList();
    // Index 2 of that list is Kick.
    f.panel->loadSoundAtIndex (2);
    EXPECT_EQ (f.currentName(), "Kick");
    f.panel->loadSoundAtIndex (1);
    EXPECT_EQ (f.currentName(), "kick.soft");

    // Indices past the end or below zero load nothing, so the name stays kick.soft.
    f.panel->loadSoundAtIndex (4);
    f.panel->loadSoundAtIndex (-1);
    EXPECT_EQ (f.currentName(), "kick.soft");
}

// Kick.TSND and Kick.tsnd, both named "Kick": the list shows them with their
// extensions, each entry loads its own file, the arrows step from one to the
// other, and the list colours the one that was loaded or saved last.
TEST (SoundFiles, SoundsWhoseNamesDifferOnlyInTheExtensionAreEntriesOfTheirOwn)
{
    SoundFileFixture f;
    const auto upper = f.writeFile ("Kick.TSND", "<TESSARON_SOUND Cutoff=\"0.25\" Sound_Name=\"Kick\"/>");
    const auto lower = f.writeFile ("Kick.tsnd", "<TESSARON_SOUND Cutoff=\"0.75\" Sound_Name=\"Kick\"/>");
    f.panel->refreshSoundList();
    // Two files whose names differ only in the extension's case are listed with their extensions,
    // in this order.
    ASSERT_EQ (f.panel->soundFiles.getNames(), juce::StringArray ({ "Kick.TSND", "Kick.tsnd" }));

    // The texts of the menu items drawn in the part colour, given the part's current name.
    const auto colouredItems = [&f]
    {
        juce::StringArray coloured;

        const auto menu = f.panel->createSoundMenu (f.currentName());

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().colour == f.partColour)
                coloured.add (it.getItem().text);

        return coloured;
    };

    using Step = std::pair<void (SynthEngineComponent::*)(), float>;

    // Both files carry the name Kick, so the Cutoff each sets (0.25 or 0.75) tells which one
    // loaded; the panel must step by entry, not by name, and wrap round at both ends.
    for (const auto& [step, expectedCutoff] : { Step { &SynthEngineComponent::loadNextSound, 0.25f }, // "Init" is not listed
                                                Step { &SynthEngineComponent::loadNextSound, 0.75f },
                                                Step { &SynthEngineComponent::loadNextSound, 0.25f },
                                                Step { &SynthEngineComponent::loadPreviousSound, 0.75f },
                                                Step { &SynthEngineComponent::loadPreviousSound, 0.25f } })
    {
        (f.panel.get()->*step)();
        // Cutoff below 0.5 means the upper-case file loaded.
        const auto loadedName = expectedCutoff < 0.5f ? "Kick.TSND" : "Kick.tsnd";
        EXPECT_NEAR (f.normalised (f.id ("Cutoff", 0)), expectedCutoff, 0.001f) << loadedName;
        EXPECT_EQ (f.currentName(), "Kick");
        // Exactly one menu item, the loaded entry, is coloured.
        EXPECT_EQ (colouredItems(), juce::StringArray (loadedName));
    }

    for (const auto& [index, expectedCutoff] : { std::pair { 1, 0.75f }, std::pair { 0, 0.25f } })
    {
        f.panel->loadSoundAtIndex (index);
        EXPECT_NEAR (f.normalised (f.id ("Cutoff", 0)), expectedCutoff, 0.001f) << index;
    }

    // A save over Kick.tsnd makes that entry the current one.
    ASSERT_TRUE (f.panel->saveSoundFile (lower).wasOk());
    // Saving over the lower-case file moves the colour to it, although both entries carry the name
    // Kick.
    EXPECT_EQ (colouredItems(), juce::StringArray ("Kick.tsnd"));
    EXPECT_TRUE (upper.existsAsFile());
}

TEST (SoundFiles, NextAndPreviousWrapRoundAndStartAtTheFirstForAnUnlistedName)
{
    SoundFileFixture f;

    f.panel->loadNextSound(); // an empty folder loads nothing
    f.panel->loadPreviousSound();
    f.panel->loadRandomSound();
    // Init is the name the part starts with, and none of the three calls changed it.
    EXPECT_EQ (f.currentName(), "Init");

    f.writeNamedSound ("a.tsnd", "a");
    f.writeNamedSound ("b.tsnd", "b");
    f.writeNamedSound ("c.tsnd", "c");

    // From Init, next takes the first entry, and both directions wrap round: after c comes a, and
    // before a comes c.
    const std::pair<void (SynthEngineComponent::*)(), const char*> steps[] = {
        { &SynthEngineComponent::loadNextSound, "a" }, // "Init" is not listed
        { &SynthEngineComponent::loadNextSound, "b" },
        { &SynthEngineComponent::loadNextSound, "c" },
        { &SynthEngineComponent::loadNextSound, "a" },
        { &SynthEngineComponent::loadPreviousSound, "c" },
        { &SynthEngineComponent::loadPreviousSound, "b" },
    };

    for (const auto& [step, expected] : steps)
    {
        (f.panel.get()->*step)();
        EXPECT_EQ (f.currentName(), expected);
    }

    f.processor.soundNames.set (0, "A"); // letter case counts
    // A is not listed, so previous starts at the first entry instead of stepping back.
    f.panel->loadPreviousSound();
    EXPECT_EQ (f.currentName(), "a");

    // A stored name that differs from its file's name is no list entry.
    f.writeNamedSound ("d.tsnd", "Renamed");
    // d.tsnd raises the file count, so the list is read again.
    f.panel->refreshSoundList();
    // The last entry is d, and its stored name Renamed becomes the part's name.
    f.panel->loadSoundAtIndex (f.panel->soundFiles.size() - 1);
    EXPECT_EQ (f.currentName(), "Renamed");
    // Renamed is not listed, so previous gives the first entry, a.
    f.panel->loadPreviousSound();
    EXPECT_EQ (f.currentName(), "a");

    // Each of twenty random picks lands on a listed name or on Renamed, the one file whose stored
    // name differs from its file name.
    for (int i = 0; i < 20; ++i)
    {
        f.panel->loadRandomSound();
        EXPECT_TRUE (f.panel->soundFiles.getNames().contains (f.currentName()) || f.currentName() == "Renamed");
    }
}

TEST (SoundFiles, SingleSoundIsReloadedByNextAndPrevious)
{
    SoundFileFixture f;
    f.writeNamedSound ("only.tsnd", "only");
    f.setNormalised (f.id ("Cutoff", 0), 0.3f);
    // From Init, next loads the only file.
    f.panel->loadNextSound();
    EXPECT_EQ (f.currentName(), "only");

    // The file is rewritten under the same name; with nothing else to step to, next and previous
    // read it again and pick up the new Cutoff.
    f.writeFile ("only.tsnd", "<TESSARON_SOUND Cutoff=\"0.75\" Sound_Name=\"only\"/>");
    f.panel->loadNextSound();
    EXPECT_NEAR (f.normalised (f.id ("Cutoff", 0)), 0.75f, 0.001f);

    f.writeFile ("only.tsnd", "<TESSARON_SOUND Cutoff=\"0.5\" Sound_Name=\"only\"/>");
    f.panel->loadPreviousSound();
    EXPECT_NEAR (f.normalised (f.id ("Cutoff", 0)), 0.5f, 0.001f);
}

TEST (SoundFiles, ListIsReadAgainOnlyWhenTheNumberOfFilesChanges)
{
    SoundFileFixture f;
    f.writeNamedSound ("a.tsnd", "a");
    f.writeNamedSound ("b.tsnd", "b");
    f.panel->refreshSoundList();
    EXPECT_EQ (f.panel->soundFiles.getNames(), juce::StringArray ({ "a", "b" }));

    // A rename keeps the count at two, so the refresh keeps the cached a, b although b.tsnd is
    // gone.
    f.folder.getChildFile ("b.tsnd").moveFileTo (f.folder.getChildFile ("z.tsnd"));
    f.panel->refreshSoundList();
    EXPECT_EQ (f.panel->soundFiles.getNames(), juce::StringArray ({ "a", "b" }));

    // A third file changes the count, and loadNextSound reads the folder again before stepping, so
    // from a it lands on c, the next entry in the new list a, c, z.
    f.writeNamedSound ("c.tsnd", "c");
    f.processor.soundNames.set (0, "a");
    f.panel->loadNextSound();
    EXPECT_EQ (f.panel->soundFiles.getNames(), juce::StringArray ({ "a", "c", "z" }));
    EXPECT_EQ (f.currentName(), "c");
}

TEST (SoundFiles, PanelCreatesAMissingSoundFolder)
{
    SoundFileFixture f;
    // The folder is deleted after the fixture made it, so rebuilding the panel shows that the
    // panel itself creates the folder.
    f.folder.deleteRecursively();
    f.makePanel (2);
    EXPECT_TRUE (f.folder.isDirectory());
    EXPECT_TRUE (f.panel->soundFiles.isEmpty());
}

TEST (SoundFiles, ChosenFileGetsTheSoundExtension)
{
    SoundFileFixture f;
    // The extension is appended unless the name already ends in it, letter case aside; kick.wav
    // and kick 2.5 keep their own dotted parts and gain .tsnd.
    const std::pair<const char*, const char*> cases[] = {
        { "kick", "kick.tsnd" },
        { "kick.wav", "kick.wav.tsnd" },
        { "kick.tsnd", "kick.tsnd" },
        { "kick.TSND", "kick.TSND" },
        { "kick 2.5", "kick 2.5.tsnd" },
    };

    for (const auto& [chosen, expected] : cases)
        EXPECT_EQ (f.panel->withSoundExtension (f.folder.getChildFile (chosen)).getFileName(), expected) << chosen;
}

TEST (SoundFiles, MenuListsTheSoundsWithTheCurrentOneInThePartColour)
{
    SoundFileFixture f;
    for (const auto* name : { "a", "b", "c" })
        f.writeNamedSound (juce::String (name) + ".tsnd", name);

    f.panel->refreshSoundList();

    std::vector<std::tuple<int, juce::String, bool>> items;

    const auto menu = f.panel->createSoundMenu ("b");

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        EXPECT_TRUE (item.isEnabled);
        EXPECT_FALSE (item.isTicked);
        // Item IDs count from 1 in list order; only the entry that matches the current name is
        // drawn in the part colour, and none is ticked.
        items.emplace_back (item.itemID, item.text, item.colour == f.partColour);
    }

    const std::vector<std::tuple<int, juce::String, bool>> expected = { { 1, "a", false }, { 2, "b", true }, { 3, "c", false } };
    EXPECT_EQ (items, expected);
}
