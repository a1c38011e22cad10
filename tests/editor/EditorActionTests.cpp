// The editor's buttons and part operations: what each changes in the
// parameters, the processor and the change gestures the host sees.

#include "editor/SynthEngineComponent.h"
#include "tests/editor/EditorActionFixture.h"

namespace
{
using Actions = EditorActionFixture;

TEST_F (Actions, TriggerAndControlsRandomiseOnlyTheirLists)
{
    // The randomiser's lists run from the per-part sound lists, one for each part, to the trigger
    // list at index numParts; the sound lists are merged into one set so a Controls click can be
    // checked against all parts at once.
    const auto& lists = processor->randomiser.lists;
    std::set<juce::String> soundLists;

    for (int list = 0; list < numParts; ++list)
        for (const auto& id : lists[(size_t) list])
            soundLists.insert (id);

    const std::set<juce::String> triggerList (lists[numParts].begin(), lists[numParts].end());

    // Pairs a top-bar button with the set of identifiers its click is allowed to change.
    struct Case
    {
        juce::TextButton* button;
        const std::set<juce::String>* allowed;
    };

    for (const auto& c : { Case { editor->topBar.triggerButton.get(), &triggerList }, Case { editor->topBar.controlsButton.get(), &soundLists } })
    {
        SCOPED_TRACE (c.button->getButtonText());
        const auto before = allValues();
        click (*c.button);
        const auto changed = changedIDs (before);

        // A random draw can land on the old value, so only more than half the list must move, not
        // all of it; for the trigger list's twelve entries that means at least seven.
        EXPECT_GT (changed.size(), c.allowed->size() / 2); // random values: nearly all move
        for (const auto& id : changed)
            EXPECT_EQ (c.allowed->count (id), 1u) << id;
    }

    // The trigger list holds one entry per part, and part 4's trigger probability is in no sound
    // list, so the two buttons' lists do not overlap.
    EXPECT_EQ (triggerList.size(), (size_t) numParts);
    EXPECT_EQ (soundLists.count (getPartParameterID ("Trigger_Probability", 4)), 0u);
}

TEST_F (Actions, MuteAndSoloClearEveryPartWithOneGestureEach)
{
    for (const auto* baseID : { "Mute", "Solo" })
    {
        SCOPED_TRACE (baseID);

        // Only three parts are switched on, yet the clear is expected to touch all twelve, so
        // parts that were already off still get their gesture.
        for (const auto part : { 1, 5, 11 })
            set (baseID, part, 1.0f);

        resetGestureCounts();
        click (juce::String (baseID) == "Mute" ? *editor->topBar.clearMutesButton : *editor->topBar.clearSolosButton);

        for (int part = 0; part < numParts; ++part)
            EXPECT_EQ (value (baseID, part), 0.0f) << part;

        // One begin and one end per part means one gesture for each value, not one for the whole
        // batch.
        EXPECT_EQ (gesturesBegun, numParts);
        EXPECT_EQ (gesturesEnded, numParts);
    }

    // The host that must see no gestures for batches gets none.
    processor->randomiser.hostIsAbletonLive = true;
    // With the randomiser's host flag set, the clear must still zero the switch but must begin no
    // gesture at all.
    set ("Mute", 2, 1.0f);
    resetGestureCounts();
    click (*editor->topBar.clearMutesButton);
    EXPECT_EQ (value ("Mute", 2), 0.0f);
    EXPECT_EQ (gesturesBegun, 0);
}

TEST_F (Actions, RoutingButtonSwitchesTheOutputModeAndShowsItAtTheNextTick)
{
    // A new processor starts on the main output, so the first click turns multi-output on.
    ASSERT_FALSE (processor->multiOutput.load());
    click (*editor->topBar.routingButton);
    EXPECT_TRUE (processor->multiOutput.load());
    // The click switches the processor at once, but the button text follows only at the editor's
    // next tick, so the tick is run by hand before its text is read.
    editor->timerCallback();
    EXPECT_EQ (editor->topBar.routingButton->getButtonText(), "MULTI");

    click (*editor->topBar.routingButton);
    editor->timerCallback();
    EXPECT_FALSE (processor->multiOutput.load());
    EXPECT_EQ (editor->topBar.routingButton->getButtonText(), "MAIN");
}

TEST_F (Actions, PartButtonSelectsThePartAndChangesNoParameter)
{
    const auto before = allValues();
    // Selecting a part only moves the selection and the tab; no parameter may change.
    click (*editor->strips[5].partButton);

    EXPECT_EQ (editor->selectedPart, 5);
    EXPECT_EQ (editor->tabs.getCurrentTabIndex(), 5);
    EXPECT_TRUE (changedIDs (before).empty());
}

TEST_F (Actions, IdentifierListsHoldEachPartsThirtySixParametersInTheirOrder)
{
    // Part 7's identifiers carry the prefix G_, as part 2's carry D_ and part 3's D_Sharp; the
    // list runs in a fixed order that copy, paste and clone use position by position.
    const auto& list = editor->partParameterIds[7];
    ASSERT_EQ (list.size(), 36);
    EXPECT_EQ (list[0], "G_Carrier_Freq");
    EXPECT_EQ (list[1], "G_Carrier_Freq_Prob");
    EXPECT_EQ (list[12], "G_Filter_Mode");
    EXPECT_EQ (list[27], "G_Pitch_Env_Loop");
    EXPECT_EQ (list[33], "G_Velocity_Random_Amount");
    EXPECT_EQ (list[34], "G_Trigger_Probability");
    EXPECT_EQ (list[35], "G_Drive");

    // Every position named as a random range must hold a _Prob companion, and fourteen companions
    // exist in all.
    for (const auto position : TessaronAudioProcessorEditor::randomRangePositions)
        EXPECT_TRUE (list[position].endsWith ("_Prob")) << position;

    int companions = 0;
    for (const auto& id : list)
        companions += id.endsWith ("_Prob") ? 1 : 0;

    EXPECT_EQ (companions, 14);
    // Solo and mute stay out of the list, so copying, pasting and cloning never move a part's
    // switches.
    EXPECT_FALSE (list.contains ("G_Solo") || list.contains ("G_Mute"));
}

TEST_F (Actions, CopyAndPasteCarryThirtySixValuesBetweenParts)
{
    // Paste before any copy does nothing, not even a gesture.
    const auto untouched = allValues();
    resetGestureCounts();
    click (*editor->topBar.pasteButton);
    EXPECT_TRUE (changedIDs (untouched).empty());
    EXPECT_EQ (gesturesBegun, 0);

    // Part 3 is the source with two known values; part 7 gets switches and a name that the paste
    // must leave alone.
    scrambleParameters (3);
    set ("Trigger_Probability", 3, 0.2f);
    set ("Velocity_Random_Amount", 3, 0.9f);
    set ("Solo", 7, 1.0f);
    set ("Mute", 7, 0.0f);
    processor->soundNames.set (7, "Seven");

    click (*editor->strips[3].partButton);
    click (*editor->topBar.copyButton);
    EXPECT_TRUE (processor->clipboardFilled);
    EXPECT_EQ (processor->partClipboard[33], value ("Trigger_Probability", 3));
    EXPECT_EQ (processor->partClipboard[34], value ("Velocity_Random_Amount", 3));

    // The clipboard outlives the window.
    editor.reset();
    // A fresh window on the same processor: the clipboard lives in the processor, so the paste
    // below still has something to paste.
    editor.reset (dynamic_cast<TessaronAudioProcessorEditor*> (processor->createEditorIfNeeded()));

    const auto before = allValues();
    click (*editor->strips[7].partButton);
    resetGestureCounts();
    click (*editor->topBar.pasteButton);

    // Each of the 36 positions in part 7 must now equal the same position in part 3.
    for (int position = 0; position < 36; ++position)
    {
        const auto& target = *processor->parameters.getParameter (editor->partParameterIds[7][position]);
        const auto& source = *processor->parameters.getParameter (editor->partParameterIds[3][position]);
        EXPECT_EQ (target.getValue(), source.getValue()) << target.paramID;
    }

    // Outside part 7's list nothing may change, part 3 included.
    for (const auto& id : changedIDs (before))
        EXPECT_TRUE (editor->partParameterIds[7].contains (id)) << id;

    EXPECT_EQ (value ("Solo", 7), 1.0f);
    EXPECT_EQ (value ("Mute", 7), 0.0f);
    EXPECT_EQ (processor->soundNames[7], "Seven");
    // Thirty-six gestures means one for each pasted value, whether it moved or not.
    EXPECT_EQ (gesturesBegun, 36);

    // One copy pastes into several parts.
    click (*editor->strips[9].partButton);
    // Paste does not empty the clipboard, so a second part gets the same values.
    click (*editor->topBar.pasteButton);
    EXPECT_EQ (value ("Trigger_Probability", 9), value ("Trigger_Probability", 3));
}

TEST_F (Actions, CloneGivesTheOtherPartsTheSelectedSoundAndKeepsSwitchesAndNames)
{
    scrambleParameters (5);
    click (*editor->strips[4].partButton);
    const auto before = allValues();
    const auto namesBefore = processor->soundNames.getAll();

    resetGestureCounts();
    editor->handleMainMenuResult (TessaronAudioProcessorEditor::cloneItem);
    // Every other part receives all 36 values, each in its own gesture: 11 × 36 = 396.
    EXPECT_EQ (gesturesBegun, 11 * 36);

    for (int part = 0; part < numParts; ++part)
        for (int position = 0; position < 36; ++position)
            EXPECT_EQ (processor->parameters.getParameter (editor->partParameterIds[(size_t) part][position])->getValue(),
                       processor->parameters.getParameter (editor->partParameterIds[4][position])->getValue());

    // Part 4's own E_ values, every switch and the output amplitude must stay as they were.
    for (const auto& id : changedIDs (before))
        EXPECT_FALSE (id.startsWith ("E_") || id.endsWith ("_Solo") || id.endsWith ("_Mute") || id == "Output_Amplitude") << id;

    EXPECT_EQ (processor->soundNames.getAll(), namesBefore);
}

TEST_F (Actions, ClearItemsChangeOnlyTheirParameters)
{
    using Editor = TessaronAudioProcessorEditor;

    struct Case
    {
        int item;
        std::function<bool (const juce::String&)> changes;
        float clearedValue;
    };

    // The cleared values are normalised: a trigger probability cleared to 1, a range cleared to
    // the middle, 0.5, which the last check reads back as a raw range of exactly 0.
    const Case cases[] = {
        { Editor::clearTriggerProbabilitiesItem, [] (const juce::String& id)
          { return id.endsWith ("_Trigger_Probability"); },
          1.0f },
        { Editor::clearSelectedRangesItem, [] (const juce::String& id)
          { return id.startsWith ("D_") && ! id.startsWith ("D_Sharp") && id.endsWith ("_Prob"); },
          0.5f },
        { Editor::clearAllRangesItem, [] (const juce::String& id)
          { return id.endsWith ("_Prob"); },
          0.5f },
    };

    // Part 2 is selected so that the selected-ranges item touches only D_ identifiers, and the
    // D_Sharp ones belong to part 3.
    click (*editor->strips[2].partButton);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.item);
        // Seeding with the item number gives each case different random values to clear.
        scrambleParameters (c.item);
        const auto before = allValues();
        editor->handleMainMenuResult (c.item);

        const auto& params = processor->getParameters();

        for (int i = 0; i < params.size(); ++i)
        {
            const auto& id = dynamic_cast<juce::RangedAudioParameter*> (params[i])->paramID;
            // Every parameter is either cleared to the case's value or still holds exactly what it
            // held before.
            EXPECT_EQ (params[i]->getValue(), c.changes (id) ? c.clearedValue : before[(size_t) i]) << id;
        }
    }

    // A cleared range is exactly a range of 0.
    EXPECT_EQ (processor->parameters.getRawParameterValue ("D_Cutoff_Prob")->load(), 0.0f);
}

TEST_F (Actions, RandomSoundsForAllPartsLoadOnlyWhenTheFolderHoldsSounds)
{
    // Part 0's sound panel names the folder that the presets button draws random sounds from.
    auto* panel = dynamic_cast<SynthEngineComponent*> (editor->tabs.getTabContentComponent (0));
    ASSERT_NE (panel, nullptr);
    const auto folder = panel->getSoundFolder();

    scrambleParameters (8);
    const auto before = allValues();
    const auto namesBefore = processor->soundNames.getAll();
    // While the folder holds no sound, the click must leave every parameter and name untouched.
    click (*editor->topBar.presetsButton);
    EXPECT_TRUE (changedIDs (before).empty());
    EXPECT_EQ (processor->soundNames.getAll(), namesBefore);

    // One sound file with a cutoff of 0.125 and a name; with only it to choose from, every part
    // must load it.
    folder.getChildFile ("Only.tsnd").replaceWithText ("<TESSARON_SOUND Cutoff=\"0.125\" Sound_Name=\"Only\"/>");
    click (*editor->topBar.presetsButton);

    for (int part = 0; part < numParts; ++part)
    {
        EXPECT_EQ (processor->soundNames[part], "Only");
        // The value passes through the file's text and the parameter range, so it is compared with
        // a small tolerance.
        EXPECT_NEAR (value ("Cutoff", part), 0.125f, 0.001f);
    }

    // The file is removed so later tests see the folder without sounds again.
    folder.getChildFile ("Only.tsnd").deleteFile();
}
} // namespace
