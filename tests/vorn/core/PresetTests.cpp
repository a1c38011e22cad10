// Preset files, preset folders, the default preset and the start-up chain.

#include "engine/state/StateTree.h"
#include "tests/FileSizeLimit.h"
#include "tests/SpecialFiles.h"
#include "tests/engine/StateTestSupport.h"
#include "vorn/core/FileWriting.h"

#include <gtest/gtest.h>

namespace
{
using namespace statetest;

// Fixture that adds a PresetManager built with makeStateTree to the PresetFolders fixture; each
// test uses this one manager for its saves, loads and listings.
class Presets : public PresetFolders
{
protected:
    vorn::PresetManager manager { makeStateTree };
};

// Reads the whole file as raw bytes and turns them into a string through textOf, so the layout and
// overwrite checks compare exact bytes, line endings and header included, not a parsed tree.
std::string bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return textOf (block);
}

TEST_F (Presets, FileLayout)
{
    juce::ValueTree tree ("Tessaron");
    tree.setProperty ("C_Sound_Name", "Kick", nullptr);
    tree.setProperty ("C_Sharp_Sound_Name", "Snare", nullptr);
    tree.setProperty ("D_Sound_Name", "Hat", nullptr);
    tree.setProperty ("D_Sharp_Sound_Name", "Tom", nullptr);

    // Each pair becomes one PARAM child with id and value properties; the values are strings, so
    // the written text is exactly as given here.
    for (const auto& [id, value] : { std::pair { "C_Cutoff", "1000.0" }, { "C_Level", "-6.0" } })
    {
        juce::ValueTree param ("PARAM");
        param.setProperty ("id", id, nullptr);
        param.setProperty ("value", value, nullptr);
        tree.appendChild (param, nullptr);
    }

    const auto file = root().getChildFile ("Layout.tpp");
    // A save into a missing folder fails (see SaveResults), so the root has to exist before
    // savePreset runs.
    root().createDirectory();
    ASSERT_TRUE (manager.savePreset (tree, file).wasOk());

    // The expected bytes fix the on-disk form: a UTF-8 declaration, CRLF line endings, the blank
    // lines and single-space line before the root, root attributes wrapped onto a second line
    // under the first one, and PARAM children indented by two spaces.
    EXPECT_EQ (bytesOf (file),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "\r\n"
               " \r\n"
               "\r\n"
               "<Tessaron C_Sound_Name=\"Kick\" C_Sharp_Sound_Name=\"Snare\" D_Sound_Name=\"Hat\"\r\n"
               "          D_Sharp_Sound_Name=\"Tom\">\r\n"
               "  <PARAM id=\"C_Cutoff\" value=\"1000.0\"/>\r\n"
               "  <PARAM id=\"C_Level\" value=\"-6.0\"/>\r\n"
               "</Tessaron>\r\n");
}

TEST_F (Presets, SaveResults)
{
    root().createDirectory();

    // A default-constructed, invalid ValueTree is refused with its own message, distinct from the
    // write failure below.
    const auto invalid = manager.savePreset ({}, root().getChildFile ("x.tpp"));
    EXPECT_EQ (invalid.getErrorMessage(), "Invalid preset data supplied, failed to save preset.");

    // Parent folders are not created: a target under folders that do not exist gives the
    // write-failure message.
    const auto missingFolder = manager.savePreset (juce::ValueTree ("Tessaron"), root().getChildFile ("no/such/folder/x.tpp"));
    EXPECT_EQ (missingFolder.getErrorMessage(), "Could not write preset to file.");

    const auto file = root().getChildFile ("x.tpp");
    EXPECT_TRUE (manager.savePreset (juce::ValueTree ("First"), file).wasOk());
    // Saving twice to one path replaces the file, so the second root tag is the one parsed back.
    EXPECT_TRUE (manager.savePreset (juce::ValueTree ("Second"), file).wasOk());
    EXPECT_EQ (juce::parseXML (file)->getTagName(), "Second");
}

// A preset or the default preset whose write the disk cuts short keeps the
// old file, byte for byte, and gives the system's reason; nothing else is
// left in the folder.
TEST_F (Presets, AWriteCutShortKeepsTheOldPreset)
{
    juce::ValueTree state ("Tessaron");

    // Each PARAM carries an id and a value, so one hundred of them make the serialised state run
    // well past the 1024-byte limit set below, and the write is sure to be cut short.
    for (int i = 0; i < 100; ++i)
        state.appendChild (juce::ValueTree ("PARAM", { { "id", "P" + juce::String (i) }, { "value", "0.5" } }), nullptr);

    // Both save paths go through the same checks: savePreset to a named file and saveUserDefault
    // to the default file, each passing a pointer that receives the system's reason.
    const struct
    {
        juce::File file;
        std::function<juce::Result (juce::String*)> save;
    } saves[] = {
        { root().getChildFile ("Kit.tpp"), [&] (juce::String* reason)
          { return manager.savePreset (state, root().getChildFile ("Kit.tpp"), reason); } },
        { manager.getUserDefaultPresetFile(), [&] (juce::String* reason)
          { return manager.saveUserDefault (state, reason); } },
    };

    for (const auto& save : saves)
    {
        SCOPED_TRACE (save.file.getFileName());
        // Each round starts from an emptied root so that the final file count sees only this
        // round's files.
        removeAll();
        const auto oldText = presetText ({ { "C_Sound_Name", "Kick" } }, { { "C_Cutoff", 800.0f } });
        // A small old preset is written first and its bytes captured, so the check can prove it is
        // untouched after the failed save.
        writeFile (save.file, oldText);
        const auto oldBytes = bytesOf (save.file);
        juce::String reason;
        auto result = juce::Result::ok();

        {
            // The inner braces end the limit's lifetime before the checks, so reading the old
            // bytes back is not itself limited.
            FileSizeLimit limit (1024);
            result = save.save (&reason);
        }

        EXPECT_EQ (result.getErrorMessage(), "Could not write preset to file.");
        EXPECT_EQ (reason, fileSizeLimitReason);
        EXPECT_EQ (bytesOf (save.file), oldBytes);
        // Exactly one file means neither a partial preset nor a leftover temporary file sits
        // beside the old one.
        EXPECT_EQ (root().findChildFiles (juce::File::findFiles, false).size(), 1);
    }
}

// A temporary file that a crash left beside the presets is neither listed
// nor counted for program changes.
TEST_F (Presets, ATemporaryFileLeftBehindIsNeverListed)
{
    writeFile (midiFolder().getChildFile ("B.tpp"), presetText ({}, {}));
    // Two temporary files, one for a target whose name holds extra dots, sit beside B.tpp, the
    // only real preset.
    writeFile (getTemporaryFileFor (midiFolder().getChildFile ("A.tpp"), "0123abcd"), presetText ({}, {}));
    writeFile (getTemporaryFileFor (midiFolder().getChildFile ("Snare 2.5.tpp"), "0123abcd"), presetText ({}, {}));

    // Only B.tpp is listed, so program-change index 0 resolves to it and not to a temporary file.
    EXPECT_EQ (manager.listPresetFiles(), juce::StringArray ("B.tpp"));
    EXPECT_EQ (manager.getPresetFile (manager.listPresetFiles(), 0), midiFolder().getChildFile ("B.tpp"));
}

TEST_F (Presets, LoadingReplacesTheStateTree)
{
    // Building the processor runs its start-up chain first; the load below then replaces whatever
    // that chain set.
    TessaronAudioProcessor processor;
    // The file has an odd extension and a root tag other than Tessaron, and loadPreset still
    // accepts it.
    const auto file = writeFile (root().getChildFile ("Odd.preset"),
                                 presetText ({ { "C_Sound_Name", "Kick" } }, { { "C_Cutoff", 500.0f } }, "NotTessaron"));

    EXPECT_TRUE (manager.loadPreset (file, processor.parameters).wasOk());

    EXPECT_FLOAT_EQ (valueOf (processor, "C_Cutoff"), 500.0f);
    EXPECT_EQ (processor.parameters.state.getType().toString(), "Tessaron") << "any root tag is read, the state keeps its own";
    EXPECT_EQ (processor.parameters.state.getProperty ("C_Sound_Name").toString(), "Kick");
}

TEST_F (Presets, EveryEncodingOfAWellFormedFile)
{
    TessaronAudioProcessor processor;
    const auto text = presetText ({}, { { "C_Cutoff", 700.0f } });

    const auto withBom = root().getChildFile ("bom.tpp");
    root().createDirectory();
    // With asUnicode false and the header flag true, replaceWithText writes UTF-8 led by a
    // byte-order mark.
    withBom.replaceWithText (text, false, true);
    EXPECT_TRUE (manager.loadPreset (withBom, processor.parameters).wasOk());
    EXPECT_FLOAT_EQ (valueOf (processor, "C_Cutoff"), 700.0f);

    const auto utf16 = root().getChildFile ("utf16.tpp");
    // With asUnicode true the file is UTF-16 with its mark; the sound name begins with a four-byte
    // UTF-8 sequence, so the file must carry it as a surrogate pair.
    utf16.replaceWithText (presetText ({ { "C_Sound_Name", "\xf0\x9f\x8e\xb9 keys" } }, { { "C_Cutoff", 800.0f } }), true, true);
    EXPECT_TRUE (manager.loadPreset (utf16, processor.parameters).wasOk());
    EXPECT_FLOAT_EQ (valueOf (processor, "C_Cutoff"), 800.0f);
    EXPECT_EQ (processor.parameters.state.getProperty ("C_Sound_Name").toString(), juce::String::fromUTF8 ("\xf0\x9f\x8e\xb9 keys"));

    const auto latin1 = root().getChildFile ("latin1.tpp");
    // Declared ISO-8859-1 with single high bytes; the check expects the same characters back in
    // their two-byte UTF-8 forms.
    const std::string latin1Text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Tessaron C_Sound_Name=\"Caf\xe9 \xb5\">"
                                   "<PARAM id=\"C_Cutoff\" value=\"900\"/></Tessaron>\r\n";
    latin1.replaceWithData (latin1Text.data(), latin1Text.size());
    EXPECT_TRUE (manager.loadPreset (latin1, processor.parameters).wasOk());
    EXPECT_FLOAT_EQ (valueOf (processor, "C_Cutoff"), 900.0f);
    EXPECT_EQ (processor.parameters.state.getProperty ("C_Sound_Name").toString(), juce::String::fromUTF8 ("Caf\xc3\xa9 \xc2\xb5"));

    // A surrogate without its partner is not UTF-16.
    const char loneSurrogate[] = "\xff\xfe<\0a\0 \0x\0=\0\"\0\x00\xd8\"\0/\0>\0";
    const auto broken = root().getChildFile ("broken16.tpp");
    // Subtracting one drops only the literal's closing zero; the zero bytes inside are the UTF-16
    // high halves and are kept, which a strlen length would not do.
    broken.replaceWithData (loneSurrogate, sizeof (loneSurrogate) - 1);
    EXPECT_TRUE (manager.loadPreset (broken, processor.parameters).failed());
}

TEST_F (Presets, UnreadableFilesLeaveTheState)
{
    TessaronAudioProcessor processor;
    setNormalised (processor, "C_Cutoff", 0.25f);
    // The cutoff is moved off its default before the snapshot, so a failed load that reset the
    // state to defaults would also show as a change.
    const auto before = snapshotOf (processor);
    root().createDirectory();

    // Far deeper than the reader takes, within the size of a preset file.
    std::string deep = "<Tessaron>", closing;

    // Each level costs seven bytes opened and closed, so 1001 levels with the root take about 7
    // KB, well under the 128 KiB a preset may have.
    for (int i = 0; i < 1000; ++i)
    {
        deep += "<a>";
        closing += "</a>";
    }

    closing += "</Tessaron>";

    // Well-formed, but far larger than a preset can be.
    const auto huge = presetText ({}, { { "C_Cutoff", 100.0f } }).toStdString() + std::string (4 << 20, ' ');

    std::string bomb = "<!DOCTYPE x [<!ENTITY a0 \"<PARAM id='C_Cutoff' value='100'/>\">";

    // Each entity a1 to a9 holds ten references to the one before, so a9 would expand to 10^9
    // copies of the PARAM in a0; the load must fail instead of expanding it.
    for (int i = 1; i < 10; ++i)
    {
        bomb += "<!ENTITY a" + std::to_string (i) + " \"";

        for (int k = 0; k < 10; ++k)
            bomb += "&a" + std::to_string (i - 1) + ";";

        bomb += "\">";
    }

    bomb += "]><Tessaron>&a9;</Tessaron>";

    // Every case must give the one invalid-file message: latin1.tpp has no declaration, so its
    // high byte is invalid UTF-8; instruction.tpp never closes its root; binary.tpp needs its
    // explicit length of 15 because its first byte is zero.
    const std::pair<const char*, std::string> cases[] = {
        { "empty.tpp", "" },
        { "text.tpp", "just some words" },
        { "unclosed.tpp", "<Tessaron><PARAM id=\"C_Cutoff\" value=\"100\"/>" },
        { "latin1.tpp", "<Tessaron name=\"caf\xe9\"><PARAM id=\"C_Cutoff\" value=\"100\"/></Tessaron>" },
        { "unknown-encoding.tpp", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><Tessaron><PARAM id=\"C_Cutoff\" value=\"100\"/></Tessaron>" },
        { "deep.tpp", deep },
        { "deep-closed.tpp", deep + closing },
        { "instruction.tpp", "<Tessaron><PARAM id=\"C_Cutoff\" value=\"100\"/><?pi x?>text" },
        { "binary.tpp", std::string ("\0\x01\xfe\xff<Tessaron/>", 15) },
        { "bomb.tpp", bomb },
        { "huge.tpp", huge },
    };

    for (const auto& [name, contents] : cases)
    {
        const auto file = root().getChildFile (name);
        // Writing with the string's own size keeps any zero bytes inside the contents.
        file.replaceWithData (contents.data(), contents.size());
        EXPECT_EQ (manager.loadPreset (file, processor.parameters).getErrorMessage(), "Invalid preset file supplied, could not load preset.")
            << name;
        EXPECT_TRUE (snapshotOf (processor) == before) << name;
    }

    // A missing file and a folder fail with other messages, so only failed() is checked, together
    // with the unchanged snapshot.
    EXPECT_TRUE (manager.loadPreset (root().getChildFile ("missing.tpp"), processor.parameters).failed());
    EXPECT_TRUE (manager.loadPreset (root(), processor.parameters).failed());
    EXPECT_TRUE (snapshotOf (processor) == before);
}

TEST_F (Presets, Folders)
{
    EXPECT_EQ (manager.getPresetExtension(), "tpp");
    EXPECT_EQ (manager.getPresetWildcard(), "*.tpp");
    // The root sits under the user application-data folder, joined here with '/' separators.
    EXPECT_EQ (manager.getPresetRootFolder().getFullPathName(),
               juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getFullPathName() + "/Tolvane_Works/Presets/Tessaron");
    EXPECT_EQ (manager.getPresetListFolder(), root().getChildFile ("MIDI"));
    EXPECT_EQ (manager.getUserDefaultPresetFile(), root().getChildFile ("User_Default.tpp"));

    // Before any processor exists the MIDI folder is absent, and listing it gives an empty list
    // rather than an error.
    EXPECT_TRUE (manager.listPresetFiles().isEmpty()) << "missing folder";

    TessaronAudioProcessor processor;
    EXPECT_TRUE (midiFolder().isDirectory()) << "the processor creates both folders";
    EXPECT_TRUE (processor.presetList.get().isEmpty());

    writeFile (midiFolder().getChildFile ("Two.tpp"), "<a/>");
    writeFile (midiFolder().getChildFile ("one.TPP"), "<a/>");
    writeFile (midiFolder().getChildFile ("notes.txt"), "<a/>");
    writeFile (midiFolder().getChildFile ("deeper/Three.tpp"), "<a/>");
    midiFolder().getChildFile ("Folder.tpp").createDirectory();

    // Listing is flat and matches the extension in any case; it skips other extensions, subfolders
    // and a folder named like a preset, and sorts without regard to case: one.TPP comes first
    // although 'T' precedes 'o' in byte order.
    EXPECT_EQ (manager.listPresetFiles(), juce::StringArray ({ "one.TPP", "Two.tpp" }));

    const juce::StringArray list { "One.tpp", "Two.tpp" };
    // getPresetFile takes the name at the index from the given list and resolves it in the list
    // folder.
    EXPECT_EQ (manager.getPresetFile (list, 1), midiFolder().getChildFile ("Two.tpp"));

    // An index below zero, at the list's size or past it gives a default File, whose full path is
    // empty.
    for (int outside : { -1, 2, 100 })
        EXPECT_EQ (manager.getPresetFile (list, outside).getFullPathName(), "") << outside;
}

//==============================================================================
struct StartupCase
{
    const char* name;
    // Whether User_Default.tpp and the Vorizivod_Ira.tpp fallback are written before the processor
    // is built.
    bool userDefault;
    bool fallback;
    // The preset name and cutoff the processor must report after start-up; INIT means that no file
    // was loaded.
    const char* expectedName;
    float expectedCutoff;
};

TEST_F (Presets, StartupChain)
{
    // The cases show the order of the chain: User_Default first, then the Vorizivod_Ira fallback
    // when the default is absent, then the built-in INIT state with a cutoff of 11000.
    const StartupCase cases[] = {
        { "both present", true, true, "User_Default", 1000.0f },
        { "only the default", true, false, "User_Default", 1000.0f },
        { "only the fallback", false, true, "Vorizivod_Ira", 2000.0f },
        { "neither", false, false, "INIT", 11000.0f },
    };

    for (const auto& c : cases)
    {
        removeAll();

        if (c.userDefault)
            writeFile (root().getChildFile ("User_Default.tpp"), presetText ({ { "C_Sound_Name", "Default kick" } }, { { "C_Cutoff", 1000.0f } }));

        if (c.fallback)
            writeFile (root().getChildFile ("Vorizivod_Ira.tpp"), presetText ({ { "D_Sound_Name", "Ira snare" } }, { { "C_Cutoff", 2000.0f } }));

        TessaronAudioProcessor processor;
        const juce::String expectedName (c.expectedName);
        // INIT comes from no file, so its path is expected to be empty; every other name maps to
        // its file in the root.
        const auto expectedPath = expectedName == "INIT" ? juce::String() : root().getChildFile (expectedName + ".tpp").getFullPathName();

        EXPECT_EQ (processor.presetManager.currentPresetName.get(), expectedName) << c.name;
        EXPECT_EQ (processor.presetManager.currentPresetPath.get(), expectedPath) << c.name;
        EXPECT_FLOAT_EQ (valueOf (processor, "C_Cutoff"), c.expectedCutoff) << c.name;

        // Sound names come from the loaded preset's root attributes.
        EXPECT_EQ (processor.soundNames[0], c.userDefault ? "Default kick" : "Init") << c.name;
        // Index 0 follows C_Sound_Name and index 2 follows D_Sound_Name; the default preset sets
        // only the first and the fallback only the third, so each stays Init unless its own preset
        // was the one loaded.
        EXPECT_EQ (processor.soundNames[2], ! c.userDefault && c.fallback ? "Ira snare" : "Init") << c.name;
    }
}

TEST_F (Presets, UnreadableStartupPresetStillNamesIt)
{
    writeFile (root().getChildFile ("User_Default.tpp"), "broken");
    TessaronAudioProcessor processor;

    // A default file that cannot be parsed still becomes the current name, while the parameters
    // stay at INIT's 11000 cutoff.
    EXPECT_EQ (processor.presetManager.currentPresetName.get(), "User_Default");
    EXPECT_FLOAT_EQ (valueOf (processor, "C_Cutoff"), 11000.0f);
}

// The default preset is read when the host creates the plug-in: something
// other than a regular file in its place must not keep the host from it.
TEST_F (Presets, SpecialDefaultPresetLeavesTheDefaults)
{
    // Each entry in specialFileCases puts something other than a regular file at the default
    // preset's path, and the processor must still come up with the INIT values.
    for (const auto& c : specialFileCases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (makeSpecialFile (c.kind, root().getChildFile ("User_Default.tpp")));

        TessaronAudioProcessor processor;
        EXPECT_FLOAT_EQ (valueOf (processor, "C_Cutoff"), 11000.0f);
        EXPECT_EQ (processor.soundNames[0], "Init");
    }
}

TEST_F (Presets, DefaultPresetSavedBeforeAnyPresetHoldsNoSoundNames)
{
    {
        TessaronAudioProcessor processor;
        // The edited sound name is not carried in the tree that copyState returns, as the next
        // instance's Init shows.
        processor.soundNames.set (0, "Edited");
        setNormalised (processor, "C_Cutoff", 0.0f);
        // Saving the default does not make it the current preset: the name and path stay at INIT's
        // values.
        processor.presetManager.saveUserDefault (processor.parameters.copyState());

        EXPECT_EQ (processor.presetManager.currentPresetName.get(), "INIT");
        EXPECT_EQ (processor.presetManager.currentPresetPath.get(), "");
    }

    // A fresh processor in the same folders picks up the saved default: the normalised 0 set above
    // reads back as 40.0, the low end of the cutoff's range.
    TessaronAudioProcessor next;
    EXPECT_EQ (next.presetManager.currentPresetName.get(), "User_Default");
    EXPECT_FLOAT_EQ (valueOf (next, "C_Cutoff"), 40.0f);
    EXPECT_EQ (next.soundNames[0], "Init");
}
} // namespace
