// The main menu's items and the preset bar: the menu's rows, the UI scale
// steps, initialising, undo and redo of whole actions, the MIDI map items,
// the items that leave the instrument, saving and stepping through presets,
// program changes while the window is open, and dropped preset files.

#include "engine/platform/CrashLog.h"
#include "tests/FakeXdgOpen.h"
#include "tests/ThemeColours.h"
#include "tests/editor/EditorActionFixture.h"

#include <atomic>
#include <clocale>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace
{
using Editor = TessaronAudioProcessorEditor;
using MainMenu = EditorActionFixture;
using PresetBarActions = EditorActionFixture;

struct Row
{
    int id;
    juce::String text;
    bool enabled;
    std::vector<Row> subMenu;
};

std::vector<Row> rowsOf (const juce::PopupMenu& menu)
{
    std::vector<Row> rows;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        rows.push_back ({ item.itemID, item.text, item.isEnabled, item.subMenu != nullptr ? rowsOf (*item.subMenu) : std::vector<Row>() });
        EXPECT_FALSE (item.isTicked) << item.text;
        EXPECT_FALSE (item.isSeparator);
    }

    return rows;
}

juce::String scaleLine (Editor& editor)
{
    juce::PopupMenu menu;
    editor.fillMainMenu (menu);
    return rowsOf (menu)[2].subMenu.back().text;
}

TEST_F (MainMenu, RowsAndSubMenusInOrder)
{
    juce::PopupMenu menu;
    editor->fillMainMenu (menu);
    const auto rows = rowsOf (menu);

    const std::vector<std::pair<int, juce::String>> expected = {
        { 1, "UNDO" }, { 2, "REDO" }, { 0, "UI SCALE" }, { 0, "CLEAR" }, { 11, "CLONE SELECTED SOUND TO ALL" }, { 12, "INITIALIZE PARAMETERS" }, { 13, "SAVE CURRENT STATE AS DEFAULT" }, { 14, "NEW RANDOM SEED" }, { 0, "MIDI MAP" }, { 18, "USER GUIDE" }, { 19, "OPEN PRESETS DIRECTORY" }, { 20, "GO TO CRASH LOG" }, { -10, "TESSARON V 1.1.0" },
    };

    ASSERT_EQ (rows.size(), expected.size());

    for (size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_EQ (rows[i].text, expected[i].second);
        EXPECT_EQ (rows[i].enabled, expected[i].first != -10) << rows[i].text;

        if (expected[i].first != 0)
        {
            EXPECT_EQ (rows[i].id, expected[i].first) << rows[i].text;
        }
    }

    const auto subMenuText = [] (const Row& row)
    {
        juce::StringArray texts;
        for (const auto& item : row.subMenu)
            texts.add (juce::String (item.id) + " " + item.text + (item.enabled ? "" : " (disabled)"));
        return texts.joinIntoString (", ");
    };

    EXPECT_EQ (subMenuText (rows[2]), "3 +10%, 4 +25%, 5 -10%, 6 -25%, 7 ORIGINAL SIZE, -10 SCALE : 100% (disabled)");
    EXPECT_EQ (subMenuText (rows[3]), "8 CLEAR TRIGGER PROBABILITIES, 9 CLEAR RANDOM RANGES FOR SELECTED PART, 10 CLEAR RANDOM RANGES FOR ALL PARTS");
    EXPECT_EQ (subMenuText (rows[8]), "15 CLEAR, 16 SAVE, 17 LOAD");
}

TEST_F (MainMenu, ScaleStepsInSinglePrecisionWithTruncatedPercent)
{
    const auto storedScale = [this]
    { return processor->preferences->getDoubleValue ("UI_Scale"); };

    // Ten "+10%" steps from 100 %, then one more that stays at 200 %.
    const char* const upLabels[] = { "110", "120", "130", "140", "150", "160", "170", "180", "190", "200", "200" };

    for (const auto* label : upLabels)
    {
        editor->handleMainMenuResult (Editor::scaleUpTenItem);
        EXPECT_EQ (scaleLine (*editor), "SCALE : " + juce::String (label) + "%");
    }

    EXPECT_EQ (processor->uiScale, 2.0f);
    EXPECT_EQ (editor->getWidth(), 1720);
    EXPECT_EQ (editor->getHeight(), 1260);

    // Four "-10%" steps from 200 % store 1.5999999 and show 159 %.
    float expected = 2.0f;
    for (int step = 0; step < 4; ++step)
    {
        editor->handleMainMenuResult (Editor::scaleDownTenItem);
        expected -= 0.1f;
    }

    EXPECT_EQ (processor->uiScale, expected);
    EXPECT_EQ (processor->uiScale, 1.5999999f);
    EXPECT_EQ (scaleLine (*editor), "SCALE : 159%");
    EXPECT_EQ ((float) storedScale(), 1.5999999f);
    EXPECT_EQ (editor->getWidth(), (int) (1.5999999f * 860.0f));

    // Six more end exactly at 100 % with no transform.
    for (int step = 0; step < 6; ++step)
        editor->handleMainMenuResult (Editor::scaleDownTenItem);

    EXPECT_EQ (processor->uiScale, 1.0f);
    EXPECT_TRUE (editor->content.getTransform().isIdentity());
    EXPECT_EQ (editor->getBounds().getWidth(), 860);

    // "+25%" from 100 %, and "-25%" from 110 % back to the original size.
    editor->handleMainMenuResult (Editor::scaleUpTenItem);
    editor->handleMainMenuResult (Editor::scaleDownQuarterItem);
    EXPECT_EQ (processor->uiScale, 1.0f);
    EXPECT_TRUE (editor->content.getTransform().isIdentity());
    EXPECT_EQ (editor->getHeight(), 630);

    editor->handleMainMenuResult (Editor::scaleUpQuarterItem);
    EXPECT_EQ (processor->uiScale, 1.25f);
    EXPECT_EQ (editor->getWidth(), 1075);
    EXPECT_EQ (editor->getHeight(), 787);
    EXPECT_EQ (editor->content.getTransform().mat00, 1.25f);
    EXPECT_EQ (editor->content.getBounds(), juce::Rectangle<int> (0, 0, 860, 630));

    editor->handleMainMenuResult (Editor::originalSizeItem);
    EXPECT_EQ (processor->uiScale, 1.0f);
    EXPECT_EQ (editor->getWidth(), 860);

    // At 100 % "ORIGINAL SIZE" stores 1.0 again and the bounds stay.
    processor->preferences->setValue ("UI_Scale", 1.7);
    const auto bounds = editor->getBounds();
    editor->handleMainMenuResult (Editor::originalSizeItem);
    EXPECT_EQ (storedScale(), 1.0);
    EXPECT_EQ (editor->getBounds(), bounds);
}

// A step waits for the host to make room for the new size: it is stored once
// the whole window shows, and taken back, unstored, when it does not show
// within the time given (the timer's ticks). Closing the window while a step
// waits takes it back too, so that the next window does not open at a size
// the host never took.
TEST_F (MainMenu, ScaleStepIsStoredOnlyOnceTheHostShowsTheWholeWindow)
{
    const auto storedScale = [this]
    { return (float) processor->preferences->getDoubleValue ("UI_Scale", 1.0); };
    auto hostShowsWholeWindow = false;
    editor->hostShowsWholeWindow = [&] { return hostShowsWholeWindow; };

    const auto tick = [this] (int times)
    {
        for (int i = 0; i < times; ++i)
            editor->timerCallback();
    };

    // Refused: two steps while the host does not answer, then back to the
    // scale before the first of them.
    editor->handleMainMenuResult (Editor::scaleUpTenItem);
    editor->handleMainMenuResult (Editor::scaleUpTenItem);
    EXPECT_EQ (editor->getWidth(), (int) (1.2f * 860.0f));
    EXPECT_TRUE (editor->isScaleStepWaiting());
    EXPECT_EQ (storedScale(), 1.0f);
    tick (30);
    EXPECT_TRUE (editor->isScaleStepWaiting());
    tick (10);
    EXPECT_FALSE (editor->isScaleStepWaiting());
    EXPECT_EQ (processor->uiScale, 1.0f);
    EXPECT_EQ (editor->getWidth(), 860);
    EXPECT_TRUE (editor->content.getTransform().isIdentity());
    EXPECT_EQ (storedScale(), 1.0f);

    // Taken a few ticks later: stored.
    editor->handleMainMenuResult (Editor::scaleUpQuarterItem);
    tick (3);
    hostShowsWholeWindow = true;
    tick (1);
    EXPECT_FALSE (editor->isScaleStepWaiting());
    EXPECT_EQ (processor->uiScale, 1.25f);
    EXPECT_EQ (storedScale(), 1.25f);
    EXPECT_EQ (editor->getWidth(), 1075);

    // Closed while a step waits: the next window opens at the stored scale.
    hostShowsWholeWindow = false;
    editor->handleMainMenuResult (Editor::scaleUpTenItem);
    EXPECT_EQ (processor->uiScale, 1.35f);
    editor.reset();
    EXPECT_EQ (processor->uiScale, 1.25f);
    EXPECT_EQ (storedScale(), 1.25f);
    editor.reset (dynamic_cast<TessaronAudioProcessorEditor*> (processor->createEditorIfNeeded()));
    EXPECT_EQ (editor->getWidth(), 1075);
}

TEST_F (MainMenu, TitleLinesAndDismissingDoNothing)
{
    scrambleParameters (2);
    const auto before = allValues();

    for (const auto item : { 0, -10 })
        editor->handleMainMenuResult (item);

    EXPECT_TRUE (changedIDs (before).empty());
    EXPECT_TRUE (openedPages.empty() && revealedFiles.empty());
}

TEST_F (MainMenu, InitialiseSetsEveryParameterToItsDefault)
{
    scrambleParameters (1);

    for (int part = 0; part < numParts; ++part)
    {
        set ("Solo", part, 1.0f);
        set ("Mute", part, 1.0f);
    }

    resetGestureCounts();
    editor->handleMainMenuResult (Editor::initialiseItem);

    for (auto* p : processor->getParameters())
        EXPECT_EQ (p->getValue(), p->getDefaultValue()) << p->getName (64);

    EXPECT_EQ (gesturesBegun, 457);
    EXPECT_EQ (gesturesEnded, 457);

    processor->randomiser.hostIsAbletonLive = true;
    scrambleParameters (4);
    resetGestureCounts();
    editor->handleMainMenuResult (Editor::initialiseItem);
    EXPECT_EQ (gesturesBegun, 0);
    EXPECT_EQ (processor->parameters.getParameter ("Output_Amplitude")->getValue(),
               processor->parameters.getParameter ("Output_Amplitude")->getDefaultValue());
}

TEST_F (MainMenu, UndoAndRedoTakeBackWholeActions)
{
    runMessages();
    scrambleParameters (6);
    runMessages();

    const auto start = allValues();
    click (*editor->strips[2].partButton);
    editor->handleMainMenuResult (Editor::cloneItem);
    runMessages();
    const auto cloned = allValues();
    ASSERT_FALSE (changedIDs (start).empty());

    // A knob drag is one step too, whatever the timer wrote meanwhile.
    auto& knob = knobOf ("F_Sharp_Cutoff");

    {
        const juce::Slider::ScopedDragNotification drag (knob);

        for (const auto v : { 0.1f, 0.2f, 0.3f })
        {
            moveKnob (knob, v);
            runMessages (60);
        }
    }

    const auto dragged = value ("Cutoff", 6);
    runMessages();
    EXPECT_EQ (changedIDs (cloned), std::set<juce::String> { "F_Sharp_Cutoff" });

    editor->handleMainMenuResult (Editor::undoItem);
    EXPECT_TRUE (changedIDs (cloned).empty());

    editor->handleMainMenuResult (Editor::undoItem);
    EXPECT_TRUE (changedIDs (start).empty()) << "one undo takes back the whole clone";

    runMessages();
    editor->handleMainMenuResult (Editor::redoItem);
    EXPECT_TRUE (changedIDs (cloned).empty()) << "one redo brings the clone back";

    editor->handleMainMenuResult (Editor::redoItem);
    EXPECT_EQ (value ("Cutoff", 6), dragged);

    // Nothing more to redo: nothing happens.
    const auto end = allValues();
    editor->handleMainMenuResult (Editor::redoItem);
    EXPECT_TRUE (changedIDs (end).empty());
}

TEST_F (MainMenu, MidiMapItemsClearSaveAndLoadTheMap)
{
    auto& mapper = processor->ccMapper;
    mapper.lastReceivedCC = 21;
    mapper.learnParameter ("C_Cutoff");
    ASSERT_EQ (mapper.getNumBindings(), 1);

    // The dialogs hand their file to these; the menu opens the dialogs.
    const auto mapFile = presetRoot.getChildFile ("test.mpcc");
    ASSERT_TRUE (editor->ccMapperUI.saveMidiMapFile (mapFile).wasOk());

    editor->handleMainMenuResult (Editor::clearMidiMapItem);
    EXPECT_EQ (mapper.getNumBindings(), 0);

    editor->handleMainMenuResult (Editor::undoItem);
    EXPECT_EQ (mapper.getNumBindings(), 0) << "clearing the map cannot be undone";

    ASSERT_TRUE (editor->ccMapperUI.loadMidiMapFile (mapFile).wasOk());
    EXPECT_EQ (mapper.getNumBindings(), 1);
    mapFile.deleteFile();
}

TEST_F (MainMenu, ItemsThatLeaveTheInstrument)
{
    editor->handleMainMenuResult (Editor::userGuideItem);
    ASSERT_EQ (openedPages.size(), 1u);
    EXPECT_TRUE (openedPages[0].isLocalFile());
    EXPECT_EQ (openedPages[0].getLocalFile(),
               juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("Tessaron-user-guide.html"));
    EXPECT_EQ (editor->userGuideAddress.toString (false), Editor::getDefaultUserGuideAddress().toString (false));

    editor->handleMainMenuResult (Editor::presetsFolderItem);
    editor->handleMainMenuResult (Editor::crashLogItem);
    ASSERT_EQ (revealedFiles.size(), 2u);
    EXPECT_EQ (revealedFiles[0], presetRoot);

    const auto log = revealedFiles[1];
    EXPECT_TRUE (log.existsAsFile());
    EXPECT_EQ (log.getFileName(), "TessaronLog.txt");
    EXPECT_TRUE (log.loadFileAsString().contains ("CPU : "));
}

// The folder items build their paths from XDG_CONFIG_HOME, which the user's
// environment sets: whatever its name holds reaches xdg-open as one argument,
// and nothing in it runs. (The crash log's folder follows the variable as it
// is when the item is chosen; the presets folder takes it when the library is
// loaded, so here it is the test's own.)
//
// Each xdg-open keeps running, as it does while a browser it started in the
// foreground is open, and outlives the editor: it holds none of the host's
// descriptors (its display connection, files, pipes), only standard input,
// output and error on /dev/null, and it is no child of the host, which is
// left with no zombie when it ends.
TEST (MainMenuOnTheDesktop, ItemsThatLeaveTheInstrumentStartXdgOpenWithoutAShell)
{
    const FakeXdgOpen desktop (FakeXdgOpen::Run::keepsRunning);
    const auto configHome = FakeXdgOpen::home().getChildFile ("g$(cd;touch pwned)`cd;touch pwned`\"'\n;x");
    const ScopedEnvironmentVariable xdgConfigHome ("XDG_CONFIG_HOME", configHome.getFullPathName());

    // A file the host holds open, which no started program may inherit.
    const auto heldFile = FakeXdgOpen::home().getChildFile ("held");
    ASSERT_TRUE (heldFile.replaceWithText ("held"));
    const auto heldDescriptor = ::open (heldFile.getFullPathName().toRawUTF8(), O_RDONLY);
    ASSERT_GE (heldDescriptor, 0);

    TessaronAudioProcessor processor (createTessaronEditor);
    std::unique_ptr<juce::AudioProcessorEditor> window (processor.createEditorIfNeeded());
    auto* editor = dynamic_cast<Editor*> (window.get());
    ASSERT_NE (editor, nullptr);

    const std::pair<Editor::MainMenuItem, juce::File> cases[] = {
        { Editor::presetsFolderItem, processor.presetManager.getPresetRootFolder() },
        { Editor::crashLogItem, configHome.getChildFile ("Tolvane Works") },
        { Editor::userGuideItem, editor->userGuideAddress.getLocalFile() },
    };

    for (const auto& [item, expected] : cases)
    {
        SCOPED_TRACE (item);
        editor->handleMainMenuResult (item);

        const auto arguments = desktop.takeArguments();
        ASSERT_TRUE (arguments.has_value()) << "xdg-open was not started";
        ASSERT_EQ (arguments->size(), 1) << arguments->joinIntoString ("|");
        EXPECT_EQ ((*arguments)[0], expected.getFullPathName());
    }

    EXPECT_FALSE (FakeXdgOpen::commandWasRun());
    window.reset();
    ::close (heldDescriptor);

    const auto processes = desktop.getRunningProcesses();
    EXPECT_EQ (processes.size(), 3);

    for (const auto process : processes)
    {
        SCOPED_TRACE (process);
        const auto descriptors = FakeXdgOpen::getOpenDescriptors (process);
        EXPECT_EQ (descriptors, juce::StringArray ({ "0 -> /dev/null", "1 -> /dev/null", "2 -> /dev/null" })) << descriptors.joinIntoString (", ");
        EXPECT_NE (FakeXdgOpen::parentOf (process), (int) ::getpid());
        EXPECT_NE (FakeXdgOpen::sessionOf (process), (int) ::getsid (0));
    }

    desktop.endRunning();
    EXPECT_TRUE (FakeXdgOpen::zombieChildren().isEmpty()) << FakeXdgOpen::zombieChildren().joinIntoString (", ");
}

TEST_F (MainMenu, SaveCurrentStateAsDefaultAndNewSeed)
{
    const auto defaultFile = processor->presetManager.getUserDefaultPresetFile();
    defaultFile.deleteFile();
    set ("Cutoff", 1, 0.375f);
    processor->soundNames.set (2, "Kick");
    editor->handleMainMenuResult (Editor::saveDefaultItem);
    ASSERT_TRUE (defaultFile.existsAsFile());

    // A new instance starts with the values and the names of their sounds.
    TessaronAudioProcessor restarted;
    EXPECT_EQ (restarted.parameters.getParameter ("C_Sharp_Cutoff")->getValue(), value ("Cutoff", 1));
    EXPECT_EQ (restarted.presetManager.currentPresetName.get(), "User_Default");
    EXPECT_EQ (restarted.soundNames[2], "Kick");
    EXPECT_EQ (restarted.soundNames[0], "Init");

    // Two randomisers seeded the same way part from each other after a new seed.
    processor->randomiser.random.setSeed (42);
    editor->handleMainMenuResult (Editor::newRandomSeedItem);
    juce::Random seeded (42);
    EXPECT_NE (processor->randomiser.random.nextInt64(), seeded.nextInt64());
}

//==============================================================================
TEST_F (PresetBarActions, SaveGivesTheExtensionStoresTheSoundNamesAndUndoTakesThemBack)
{
    for (int part = 0; part < numParts; ++part)
        processor->soundNames.set (part, "Sound " + juce::String (part));

    runMessages();
    editor->savePresetToFile (presetRoot.getChildFile ("Kit"));
    const auto saved = presetRoot.getChildFile ("Kit.tpp");
    ASSERT_TRUE (saved.existsAsFile());
    EXPECT_EQ (processor->presetManager.currentPresetName.get(), "Kit");
    EXPECT_EQ (processor->presetManager.currentPresetPath.get(), saved.getFullPathName());

    const auto xml = juce::parseXML (saved);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("C_Sound_Name"), "Sound 0");
    EXPECT_EQ (xml->getStringAttribute ("B_Sound_Name"), "Sound 11");

    // What follows a point in the name stays.
    editor->savePresetToFile (presetRoot.getChildFile ("Other.wav"));
    EXPECT_TRUE (presetRoot.getChildFile ("Other.wav.tpp").existsAsFile());
    EXPECT_FALSE (presetRoot.getChildFile ("Other.tpp").exists());
    EXPECT_FALSE (presetRoot.getChildFile ("Other.wav").exists());
    EXPECT_EQ (processor->presetManager.currentPresetName.get(), "Other.wav");

    // Undo takes back the sound-name properties of the last save only if
    // they changed: the first save set them, so two undos remove them.
    editor->handleMainMenuResult (Editor::undoItem);
    editor->handleMainMenuResult (Editor::undoItem);
    EXPECT_FALSE (processor->parameters.state.hasProperty ("C_Sound_Name"));

    // A preset saved with names loads them back through the list.
    for (int part = 0; part < numParts; ++part)
        processor->soundNames.set (part, "changed");

    editor->loadPresetAtIndex (editor->getPresetFileList(), editor->getPresetFileList().getNames().indexOf ("Kit"));
    EXPECT_EQ (processor->soundNames[3], "Sound 3");
}

TEST_F (PresetBarActions, SavingIntoTheMidiFolderRefreshesTheProgramChangeList)
{
    const auto midiFolder = processor->presetManager.getPresetListFolder();
    editor->savePresetToFile (presetRoot.getChildFile ("RootOnly"));
    EXPECT_EQ (processor->presetList.get().size(), 0);

    editor->savePresetToFile (midiFolder.getChildFile ("zeta"));
    editor->savePresetToFile (midiFolder.getChildFile ("Alpha"));
    EXPECT_EQ (processor->presetList.get(), juce::StringArray ({ "Alpha.tpp", "zeta.tpp" }));
}

TEST_F (PresetBarActions, NextAndPreviousWrapRoundTheFolderInNameOrder)
{
    set ("Cutoff", 0, 0.0f);
    writePreset (presetRoot.getChildFile ("b.tpp"));
    set ("Cutoff", 0, 0.5f);
    writePreset (presetRoot.getChildFile ("A.TPP"));
    set ("Cutoff", 0, 1.0f);
    writePreset (presetRoot.getChildFile ("c.tpp"));
    presetRoot.getChildFile ("notes.txt").replaceWithText ("not a preset");

    EXPECT_EQ (editor->getPresetFileList().getNames(), juce::StringArray ({ "A", "b", "c" }));

    // "INIT" is in no list: the arrows do nothing.
    const auto before = allValues();
    editor->loadNextPreset();
    editor->loadPreviousPreset();
    EXPECT_EQ (processor->presetManager.currentPresetName.get(), "INIT");
    EXPECT_TRUE (changedIDs (before).empty());

    struct Step
    {
        bool next;
        const char* expectedName;
        float expectedCutoff;
    };

    processor->presetManager.currentPresetName = "c";

    for (const auto& step : { Step { true, "A", 0.5f }, Step { true, "b", 0.0f }, Step { false, "A", 0.5f }, Step { false, "c", 1.0f } })
    {
        click (step.next ? *editor->presetBar.nextButton : *editor->presetBar.prevButton);
        EXPECT_EQ (processor->presetManager.currentPresetName.get(), step.expectedName);
        EXPECT_NEAR (value ("Cutoff", 0), step.expectedCutoff, 0.001f) << step.expectedName;
    }

    // The timer shows the new name.
    editor->timerCallback();
    EXPECT_EQ (editor->presetBar.nameLabel->getText(), "c");
}

TEST_F (PresetBarActions, SinglePresetIsReloadedByBothArrows)
{
    set ("Cutoff", 0, 0.25f);
    writePreset (presetRoot.getChildFile ("One.tpp"));
    processor->presetManager.currentPresetName = "One";

    for (auto* arrow : { editor->presetBar.nextButton.get(), editor->presetBar.prevButton.get() })
    {
        set ("Cutoff", 0, 0.75f);
        click (*arrow);
        EXPECT_NEAR (value ("Cutoff", 0), 0.25f, 0.001f);
        EXPECT_EQ (processor->presetManager.currentPresetName.get(), "One");
    }
}

TEST_F (PresetBarActions, ListMenuNumbersFromOneAndColoursTheCurrentPreset)
{
    for (const auto* name : { "Kick", "snare", "Hat" })
        writePreset (presetRoot.getChildFile (juce::String (name) + ".tpp"));

    processor->presetManager.currentPresetName = "Kick";
    const auto presets = editor->getPresetFileList();
    const auto menu = editor->createPresetListMenu (presets);
    const auto& names = presets.getNames();

    int index = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next(); ++index)
    {
        const auto& item = it.getItem();
        EXPECT_EQ (item.itemID, index + 1);
        EXPECT_EQ (item.text, names[index]);
        EXPECT_TRUE (item.isEnabled);
        EXPECT_FALSE (item.isTicked);
        EXPECT_EQ (item.colour, item.text == "Kick" ? theme::highlight : juce::Colour());
    }

    EXPECT_EQ (index, 3);
    EXPECT_EQ (names, juce::StringArray ({ "Hat", "Kick", "snare" }));
}

// A preset saved as "Kit" beside Kit.TPP is Kit.tpp: the list shows the two
// with their extensions, each entry loads its own file, the arrows step from
// one to the other, and the list colours the one that was loaded.
TEST_F (PresetBarActions, PresetsWhoseNamesDifferOnlyInTheExtensionAreEntriesOfTheirOwn)
{
    set ("Cutoff", 0, 0.25f);
    const auto upper = writePreset (presetRoot.getChildFile ("Kit.TPP"));
    set ("Cutoff", 0, 0.75f);
    editor->savePresetToFile (presetRoot.getChildFile ("Kit"));
    const auto lower = presetRoot.getChildFile ("Kit.tpp");
    ASSERT_TRUE (lower.existsAsFile());
    set ("Cutoff", 0, 0.5f);

    const auto presets = editor->getPresetFileList();
    ASSERT_EQ (presets.getNames(), juce::StringArray ({ "Kit.TPP", "Kit.tpp" }));

    const auto colouredItems = [this]
    {
        juce::StringArray coloured;

        const auto menu = editor->createPresetListMenu (editor->getPresetFileList());

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().colour == theme::highlight)
                coloured.add (it.getItem().text);

        return coloured;
    };

    EXPECT_EQ (colouredItems(), juce::StringArray ({ "Kit.tpp" })) << "the saved file";

    struct Step
    {
        std::function<void()> action;
        juce::File expectedFile;
        float expectedCutoff;
    };

    const Step steps[] = {
        { [&] { editor->loadPresetAtIndex (presets, 0); }, upper, 0.25f },
        { [&] { editor->loadPresetAtIndex (presets, 1); }, lower, 0.75f },
        { [&] { editor->loadPresetAtIndex (presets, 0); }, upper, 0.25f },
        { [&] { click (*editor->presetBar.nextButton); }, lower, 0.75f },
        { [&] { click (*editor->presetBar.nextButton); }, upper, 0.25f },
        { [&] { click (*editor->presetBar.prevButton); }, lower, 0.75f },
        { [&] { click (*editor->presetBar.prevButton); }, upper, 0.25f },
    };

    for (const auto& step : steps)
    {
        step.action();
        const auto fileName = step.expectedFile.getFileName();
        EXPECT_NEAR (value ("Cutoff", 0), step.expectedCutoff, 0.001f) << fileName;
        EXPECT_EQ (processor->presetManager.currentPresetName.get(), "Kit") << fileName;
        EXPECT_EQ (processor->presetManager.currentPresetPath.get(), step.expectedFile.getFullPathName());
        EXPECT_EQ (colouredItems(), juce::StringArray (fileName));
    }
}

TEST_F (PresetBarActions, ProgramChangeWhileTheWindowIsOpenIsLoadedByTheTimer)
{
    const auto midiFolder = processor->presetManager.getPresetListFolder();
    midiFolder.createDirectory();
    set ("Cutoff", 0, 0.125f);
    writePreset (midiFolder.getChildFile ("b.tpp"));
    set ("Cutoff", 0, 0.625f);
    writePreset (midiFolder.getChildFile ("A.tpp"));
    processor->refreshPresetList();
    set ("Cutoff", 0, 1.0f);

    processor->enableAllBuses();
    processor->prepareToPlay (44100.0, 256);

    sendProgramChange (1);
    EXPECT_NEAR (value ("Cutoff", 0), 1.0f, 0.001f) << "the audio thread leaves the load to the timer";
    EXPECT_EQ (processor->pendingPresetIndex.load(), 1);

    editor->timerCallback();
    EXPECT_EQ (processor->pendingPresetIndex.load(), -1);
    EXPECT_NEAR (value ("Cutoff", 0), 0.125f, 0.001f);
    EXPECT_EQ (processor->presetManager.currentPresetName.get(), "b");
    EXPECT_EQ (editor->presetBar.nameLabel->getText(), "b");

    // Program 0 is the first name in order, whatever order the folder keeps.
    sendProgramChange (0);
    editor->timerCallback();
    EXPECT_NEAR (value ("Cutoff", 0), 0.625f, 0.001f);

    // A number beyond the list clears the request and loads nothing.
    sendProgramChange (9);
    editor->timerCallback();
    EXPECT_EQ (processor->pendingPresetIndex.load(), -1);
    EXPECT_EQ (processor->presetManager.currentPresetName.get(), "A");
}

// A request that still waits when the window closes is carried out by the
// next block, never as the window closes (which takes no lock meant for the
// audio thread) nor by a later window over what the user did in between.
TEST_F (PresetBarActions, ProgramChangeStillWaitingWhenTheWindowClosesIsLoadedByTheNextBlock)
{
    const auto midiFolder = processor->presetManager.getPresetListFolder();
    midiFolder.createDirectory();
    set ("Cutoff", 0, 0.125f);
    writePreset (midiFolder.getChildFile ("b.tpp"));
    processor->refreshPresetList();
    processor->enableAllBuses();
    processor->prepareToPlay (44100.0, 256);

    for (const bool blockBeforeTheNextWindow : { true, false })
    {
        SCOPED_TRACE (blockBeforeTheNextWindow ? "a block before the next window" : "the next window first");
        set ("Cutoff", 0, 1.0f);
        processor->presetManager.currentPresetName = "INIT";

        sendProgramChange (0);
        ASSERT_EQ (processor->pendingPresetIndex.load(), 0);
        editor.reset();

        EXPECT_EQ (processor->getActiveEditor(), nullptr);
        EXPECT_NEAR (value ("Cutoff", 0), 1.0f, 0.001f) << "the window's close loads nothing";

        if (blockBeforeTheNextWindow)
            processBlock();

        openShownWindow();
        editor->timerCallback();
        processBlock();

        EXPECT_EQ (processor->pendingPresetIndex.load(), -1);
        EXPECT_NEAR (value ("Cutoff", 0), blockBeforeTheNextWindow ? 0.125f : 1.0f, 0.001f);
        EXPECT_EQ (processor->presetManager.currentPresetName.get(), blockBeforeTheNextWindow ? "b" : "INIT");
    }
}

// The host's audio thread holds the processor's callback lock for a whole
// block; the window closes meanwhile with a program change waiting for it,
// and never waits for that lock.
TEST_F (PresetBarActions, ClosingWithAProgramChangeWaitingNeverWaitsForTheBlock)
{
    const auto midiFolder = processor->presetManager.getPresetListFolder();
    midiFolder.createDirectory();
    writePreset (midiFolder.getChildFile ("b.tpp"));
    processor->refreshPresetList();
    processor->enableAllBuses();
    processor->prepareToPlay (44100.0, 256);
    sendProgramChange (0);

    std::atomic<bool> blockRuns { false }, windowClosed { false }, closedDuringTheBlock { false };
    std::thread audio ([&]
                       {
                           const juce::ScopedLock block (processor->getCallbackLock());
                           blockRuns = true;

                           // Long enough for any close; a close that waits for
                           // this lock ends only after it.
                           for (int waited = 0; waited < 10000 && ! windowClosed; ++waited)
                               juce::Thread::sleep (1);

                           closedDuringTheBlock = windowClosed.load(); });

    while (! blockRuns)
        juce::Thread::yield();

    editor.reset();
    windowClosed = true;
    audio.join();

    EXPECT_TRUE (closedDuringTheBlock);
    processBlock();
    EXPECT_EQ (processor->presetManager.currentPresetName.get(), "b");
}

TEST_F (PresetBarActions, DroppedPresetFilesLoadOnlyTheFirstPresetFile)
{
    for (int part = 0; part < numParts; ++part)
        processor->soundNames.set (part, "Dropped " + juce::String (part));

    set ("Cutoff", 0, 0.75f);
    const auto second = writePreset (presetRoot.getChildFile ("Second.tpp")); // no sound names
    set ("Cutoff", 0, 0.25f);
    editor->savePresetToFile (presetRoot.getChildFile ("First"));
    processor->soundNames.set (0, "Kept");
    set ("Cutoff", 0, 0.5f);

    EXPECT_TRUE (editor->isInterestedInFileDrag ({ "/anything" }));

    // Two files: only the first loads, with its stored sound names.
    editor->filesDropped ({ presetRoot.getChildFile ("First.tpp").getFullPathName(), second.getFullPathName() }, 10, 10);
    EXPECT_NEAR (value ("Cutoff", 0), 0.25f, 0.001f);
    EXPECT_EQ (processor->soundNames[0], "Dropped 0");
    editor->timerCallback();
    EXPECT_EQ (editor->presetBar.nameLabel->getText(), "First");
    EXPECT_EQ (editor->strips[4].nameLabel->getText(), "Dropped 4");

    // What is not an existing preset file changes nothing.
    const auto folderNamedLikeAPreset = presetRoot.getChildFile ("Folder.tpp");
    folderNamedLikeAPreset.createDirectory();
    const auto textFile = presetRoot.getChildFile ("text.txt");
    textFile.replaceWithText ("<Tessaron/>");

    for (const auto& path : { folderNamedLikeAPreset.getFullPathName(), textFile.getFullPathName(),
                              presetRoot.getChildFile ("missing.tpp").getFullPathName(), juce::String(), juce::String ("relative.tpp") })
    {
        editor->filesDropped ({ path }, 0, 0);
        EXPECT_EQ (processor->presetManager.currentPresetName.get(), "First") << path;
    }

    editor->filesDropped ({}, 0, 0);
    folderNamedLikeAPreset.deleteRecursively();

    // An unreadable preset changes nothing, not even the preset's name,
    // whether it is dropped or picked from the list.
    const auto broken = presetRoot.getChildFile ("Broken.tpp");
    broken.replaceWithText ("<Tessaron><PARAM");
    const auto pathBefore = processor->presetManager.currentPresetPath.get();
    editor->filesDropped ({ broken.getFullPathName() }, 0, 0);
    EXPECT_NEAR (value ("Cutoff", 0), 0.25f, 0.001f);
    EXPECT_EQ (processor->presetManager.currentPresetName.get(), "First");
    EXPECT_EQ (processor->presetManager.currentPresetPath.get(), pathBefore);
    editor->loadPresetAtIndex (editor->getPresetFileList(), editor->getPresetFileList().getNames().indexOf ("Broken"));
    EXPECT_EQ (processor->presetManager.currentPresetName.get(), "First");

    // A preset without sound names leaves the names as they were.
    processor->soundNames.set (0, "Still");
    editor->filesDropped ({ second.getFullPathName() }, 0, 0);
    EXPECT_NEAR (value ("Cutoff", 0), 0.75f, 0.001f);
    EXPECT_EQ (processor->soundNames[0], "Still");
}
} // namespace
