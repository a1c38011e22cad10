// Undo and redo take back the user's own actions in the window, each whole:
// host automation (on a host thread or on the message thread), mapped MIDI
// controllers, program changes and state chunks never become steps, and undo
// never moves a parameter that the action did not touch. Sound names come
// back with the values they belong to.

#include "editor/SynthEngineComponent.h"
#include "tests/editor/EditorActionFixture.h"

#include <atomic>
#include <functional>
#include <thread>

namespace
{
using Editor = TessaronAudioProcessorEditor;
using EditorUndo = EditorActionFixture;

// The host automating one parameter from a thread of its own until stopped.
class HostAutomation
{
public:
    explicit HostAutomation (juce::AudioProcessorParameter& parameterToMove)
        : parameter (parameterToMove),
          thread ([this]
                  {
                      for (int step = 0; ! stop; ++step)
                      {
                          parameter.setValueNotifyingHost ((float) (step % 50) / 100.0f + 0.25f);
                          std::this_thread::yield();
                      } })
    {
    }

    ~HostAutomation() { finish(); }

    // Stops the thread and gives the value it wrote last.
    float finish()
    {
        stop = true;

        if (thread.joinable())
            thread.join();

        return parameter.getValue();
    }

private:
    juce::AudioProcessorParameter& parameter;
    std::atomic<bool> stop { false };
    std::thread thread;
};

// Counts the changes of one parameter that are made on the message thread.
struct MessageThreadChanges : private juce::AudioProcessorParameter::Listener
{
    explicit MessageThreadChanges (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~MessageThreadChanges() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            ++count;
    }

    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessorParameter& parameter;
    std::atomic<int> count { 0 };
};

// A host that, told of a change of one parameter, at once sets another one
// that it links to it, inside the write that it is told of.
struct LinkingHost : juce::AudioProcessorListener
{
    LinkingHost (juce::AudioProcessor& p, juce::AudioProcessorParameter& from, juce::AudioProcessorParameter& to)
        : processor (p), source (from), target (to)
    {
        processor.addListener (this);
    }

    ~LinkingHost() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override
    {
        if (index == source.getParameterIndex())
            target.setValueNotifyingHost (1.0f - newValue);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    juce::AudioProcessorParameter& source;
    juce::AudioProcessorParameter& target;
};

// A host that answers the first change it is told of on the message thread
// by setting one parameter, from inside that call: another one, or the very
// parameter it was told of.
struct AnsweringHost : juce::AudioProcessorListener
{
    AnsweringHost (juce::AudioProcessor& p, juce::AudioProcessorParameter* parameterToSet)
        : processor (p), target (parameterToSet)
    {
        processor.addListener (this);
    }

    ~AnsweringHost() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        if (answered || ! juce::MessageManager::existsAndIsCurrentThread())
            return;

        answered = true;
        auto* parameter = target != nullptr ? target : processor.getParameters()[index];
        answeredIndex = parameter->getParameterIndex();
        valueBefore = parameter->getValue();
        parameter->setValueNotifyingHost (0.125f);
        valueSet = parameter->getValue();
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    juce::AudioProcessorParameter* const target;
    bool answered = false;
    int answeredIndex = -1;
    float valueBefore = 0.0f; // the parameter's, when the host sets it
    float valueSet = 0.0f;
};

// The host's value never enters the user's step: UNDO leaves a parameter
// that only the host set alone, and REDO of a parameter that the host set
// again brings back the user's value, not the host's.
TEST_F (EditorUndo, HostsAnswerInsideAnActionOrAControlIsNeverPartOfTheStep)
{
    const std::pair<const char*, std::function<void()>> edits[] = {
        { "TRIGGER", [this]
          { click (*editor->topBar.triggerButton); } },
        { "CLEAR MUTES", [this]
          { click (*editor->topBar.clearMutesButton); } },
        { "a knob's drag", [this]
          {
              auto& knob = knobOf ("C_Cutoff");
              const juce::Slider::ScopedDragNotification drag (knob);
              moveKnob (knob, 0.9f);
          } },
    };

    auto& other = *processor->parameters.getParameter ("Output_Amplitude");

    for (const bool sameParameter : { false, true })
    {
        for (const auto& [name, edit] : edits)
        {
            SCOPED_TRACE (std::string (name) + (sameParameter ? ", the same parameter" : ", another parameter"));
            other.setValueNotifyingHost (0.5f);
            set ("Cutoff", 0, 0.25f);

            for (int part = 0; part < numParts; ++part)
                set ("Mute", part, 1.0f);

            runMessages();
            processor->undoManager.clearUndoHistory();
            const auto before = allValues();
            AnsweringHost host (*processor, sameParameter ? nullptr : &other);
            edit();
            runMessages (60);
            ASSERT_TRUE (host.answered);
            processor->removeListener (&host);
            const auto index = (size_t) host.answeredIndex;

            editor->handleMainMenuResult (Editor::undoItem);
            auto expected = before;

            if (! sameParameter)
                expected[index] = host.valueSet;

            EXPECT_TRUE (changedIDs (expected).empty());

            editor->handleMainMenuResult (Editor::redoItem);
            EXPECT_EQ (allValues()[index], sameParameter ? host.valueBefore : host.valueSet);
        }
    }
}

TEST_F (EditorUndo, KnobDragIsOneStepThatAutomationNeitherEntersNorIsMovedBy)
{
    set ("Cutoff", 0, 0.5f);
    set ("Level", 4, 0.1f);
    set ("Level", 5, 0.1f);
    runMessages();

    auto& knob = knobOf ("C_Cutoff");
    auto& automatedOnHostThread = parameter ("Level", 3);
    auto& automatedOnMessageThread = parameter ("Level", 4);
    auto& linked = parameter ("Level", 5);
    MessageThreadChanges undoWatch (automatedOnHostThread);
    const LinkingHost link (*processor, parameter ("Cutoff", 0), linked);

    {
        HostAutomation automation (automatedOnHostThread);
        float usersLast;

        // The host's generic window sets values on the message thread,
        // without a gesture, while the knob is held: another parameter's,
        // and the dragged knob's own.
        {
            const juce::Slider::ScopedDragNotification drag (knob);
            moveKnob (knob, 0.1f);
            runMessages (30);
            automatedOnMessageThread.setValueNotifyingHost (0.9f);
            moveKnob (knob, 0.3f);
            usersLast = value ("Cutoff", 0);
            set ("Cutoff", 0, 0.8f);
        }

        const auto setOnMessageThread = automatedOnMessageThread.getValue();
        runMessages (60);

        editor->handleMainMenuResult (Editor::undoItem);
        EXPECT_EQ (value ("Cutoff", 0), 0.5f) << "the drag is taken back whole";
        EXPECT_EQ (automatedOnMessageThread.getValue(), setOnMessageThread);
        EXPECT_NEAR (linked.getValue(), 1.0f - 0.5f, 0.001f) << "the host's link follows the undo, which leaves the linked value alone";

        editor->handleMainMenuResult (Editor::redoItem);
        EXPECT_EQ (value ("Cutoff", 0), usersLast) << "the drag ends where the user left it, not where the host did";

        // Nothing before the drag: further undos change nothing.
        editor->handleMainMenuResult (Editor::undoItem);
        editor->handleMainMenuResult (Editor::undoItem);
        EXPECT_EQ (value ("Cutoff", 0), 0.5f);

        const auto lastAutomated = automation.finish();
        runMessages();

        // After the automation has stopped, undo still finds none of it.
        editor->handleMainMenuResult (Editor::undoItem);
        EXPECT_EQ (automatedOnHostThread.getValue(), lastAutomated);
    }

    EXPECT_NEAR (automatedOnMessageThread.getValue(), 0.9f, 0.001f);
    EXPECT_EQ (undoWatch.count.load(), 0) << "undo and redo never set the automated parameter";
}

TEST_F (EditorUndo, UndoDuringAutomationMovesOnlyWhatTheActionTouched)
{
    scrambleParameters (3);
    runMessages();
    const auto start = allValues();

    click (*editor->strips[5].partButton);
    editor->handleMainMenuResult (Editor::cloneItem);
    const auto cloned = allValues();

    // Output_Amplitude is no part parameter: the clone never touches it.
    auto& automated = *processor->parameters.getParameter ("Output_Amplitude");
    MessageThreadChanges undoWatch (automated);
    HostAutomation automation (automated);

    editor->handleMainMenuResult (Editor::undoItem);
    auto afterUndo = allValues();
    afterUndo.back() = start.back();
    EXPECT_EQ (afterUndo, start);

    editor->handleMainMenuResult (Editor::redoItem);
    auto afterRedo = allValues();
    afterRedo.back() = cloned.back();
    EXPECT_EQ (afterRedo, cloned);

    automation.finish();
    EXPECT_EQ (undoWatch.count.load(), 0);
}

// A host processes on its audio thread, or on the message thread (as some
// do for an offline render), with the window open or closed: a mapped
// controller never becomes a step of undo, nor enters the user's.
TEST_F (EditorUndo, MappedControllersNeverBecomeStepsNorEnterOneOnAnyThread)
{
    processor->enableAllBuses();
    processor->prepareToPlay (44100.0, 256);
    processor->ccMapper.lastReceivedCC = 21;
    processor->ccMapper.learnParameter ("Output_Amplitude");
    auto& mapped = *processor->parameters.getParameter ("Output_Amplitude");

    using Block = std::function<void()>;
    const std::pair<const char*, std::function<void (const Block&)>> hostThreads[] = {
        { "the host's audio thread", [] (const Block& block)
          {
              std::thread audio (block);
              audio.join();
          } },
        { "the message thread", [] (const Block& block)
          { block(); } },
    };

    for (const auto& [where, onHostThread] : hostThreads)
    {
        SCOPED_TRACE (where);
        processor->undoManager.clearUndoHistory();
        set ("Level", 1, 0.5f);
        const auto start = value ("Level", 1);
        runMessages();

        const auto sendController = [&] (int value)
        {
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 21, value), 0);
            onHostThread ([&]
                          { processBlock (midi); });
        };

        auto& knob = knobOf ("C_Sharp_Level");

        {
            const juce::Slider::ScopedDragNotification drag (knob);
            moveKnob (knob, 0.2f);
            sendController (127); // inside the user's step
            moveKnob (knob, 0.3f);
        }

        const auto dragged = value ("Level", 1);
        runMessages();
        sendController (0); // after it
        runMessages();
        ASSERT_EQ (mapped.getValue(), 0.0f);

        editor->handleMainMenuResult (Editor::undoItem);
        EXPECT_EQ (value ("Level", 1), start) << "the first undo takes back the drag";
        EXPECT_EQ (mapped.getValue(), 0.0f);

        editor->handleMainMenuResult (Editor::undoItem);
        EXPECT_EQ (mapped.getValue(), 0.0f) << "nothing else is in the history";

        editor->handleMainMenuResult (Editor::redoItem);
        EXPECT_EQ (value ("Level", 1), dragged);

        // With the window closed, then opened again.
        editor.reset();
        sendController (64);
        runMessages();
        editor.reset (dynamic_cast<TessaronAudioProcessorEditor*> (processor->createEditorIfNeeded()));
        const auto whileClosed = mapped.getValue();
        EXPECT_NEAR (whileClosed, 64.0f / 127.0f, 0.001f);

        editor->handleMainMenuResult (Editor::undoItem);
        EXPECT_EQ (value ("Level", 1), start) << "the first undo takes back the drag";
        EXPECT_EQ (mapped.getValue(), whileClosed);

        editor->handleMainMenuResult (Editor::undoItem);
        EXPECT_EQ (mapped.getValue(), whileClosed);
    }
}

// A state replaced from outside the window (a program change, the host's
// chunk) leaves no step of its own, and the steps before it are gone: they
// belonged to a state that no longer exists.
TEST_F (EditorUndo, ProgramChangesAndStateChunksLeaveNothingToUndo)
{
    const auto midiFolder = processor->presetManager.getPresetListFolder();
    midiFolder.createDirectory();
    set ("Cutoff", 0, 0.125f);
    writePreset (midiFolder.getChildFile ("program.tpp"));
    processor->refreshPresetList();
    processor->enableAllBuses();
    processor->prepareToPlay (44100.0, 256);

    set ("Cutoff", 0, 0.75f);
    juce::MemoryBlock chunk;
    processor->getStateInformation (chunk);

    const std::pair<const char*, std::function<void()>> replacements[] = {
        { "program change", [this]
          {
              sendProgramChange (0);
              editor->timerCallback();
          } },
        { "state chunk", [this, &chunk]
          { processor->setStateInformation (chunk.getData(), (int) chunk.getSize()); } },
    };

    for (const auto& [name, replaceState] : replacements)
    {
        set ("Cutoff", 1, 0.5f);
        runMessages();
        click (*editor->strips[1].partButton);
        editor->handleMainMenuResult (Editor::cloneItem);

        replaceState();
        runMessages();
        const auto replaced = allValues();

        editor->handleMainMenuResult (Editor::undoItem);
        EXPECT_TRUE (changedIDs (replaced).empty()) << name;
        editor->handleMainMenuResult (Editor::redoItem);
        EXPECT_TRUE (changedIDs (replaced).empty()) << name;
    }
}

//==============================================================================
// Sound files and presets whose values and names the actions load.
class EditorUndoWithFiles : public EditorActionFixture
{
protected:
    void SetUp() override
    {
        EditorActionFixture::SetUp();
        auto& panel = panelOf (0);
        soundFolder = panel.getSoundFolder();
        soundFolder.createDirectory();

        set ("Cutoff", 0, 0.25f);
        ASSERT_TRUE (panel.saveSoundFile (soundFolder.getChildFile ("Kick.tsnd")).wasOk());

        for (int part = 0; part < numParts; ++part)
            processor->soundNames.set (part, "Kit sound " + juce::String (part));

        set ("Cutoff", 0, 0.625f);
        editor->savePresetToFile (presetRoot.getChildFile ("Kit"));

        // The state the actions start from.
        for (int part = 0; part < numParts; ++part)
            processor->soundNames.set (part, "Init");

        scrambleParameters (8);
        runMessages();
    }

    void TearDown() override
    {
        soundFolder.deleteRecursively();
        EditorActionFixture::TearDown();
    }

    SynthEngineComponent& panelOf (int part)
    {
        return *dynamic_cast<SynthEngineComponent*> (editor->tabs.getTabContentComponent (part));
    }

    juce::File soundFolder;
};

TEST_F (EditorUndoWithFiles, UndoAndRedoBringTheSoundNamesBackWithTheValues)
{
    const std::pair<const char*, std::function<void()>> actions[] = {
        { "sound load", [this]
          { panelOf (0).browser.nextButton->triggerClick(); } },
        { "random sounds", [this]
          { click (*editor->topBar.presetsButton); } },
        { "preset load", [this]
          { editor->loadPresetAtIndex (editor->getPresetFileList(), 0); } },
        { "paste", [this]
          {
              click (*editor->topBar.copyButton);
              click (*editor->strips[3].partButton);
              click (*editor->topBar.pasteButton);
          } },
    };

    for (const auto& [name, act] : actions)
    {
        const auto valuesBefore = allValues();
        const auto namesBefore = processor->soundNames.getAll();
        const auto presetBefore = processor->presetManager.currentPresetName.get();

        act();
        runMessages (60);
        const auto valuesAfter = allValues();
        const auto namesAfter = processor->soundNames.getAll();
        ASSERT_FALSE (changedIDs (valuesBefore).empty()) << name;

        editor->handleMainMenuResult (Editor::undoItem);
        EXPECT_TRUE (changedIDs (valuesBefore).empty()) << name;
        EXPECT_EQ (processor->soundNames.getAll(), namesBefore) << name;
        EXPECT_EQ (processor->presetManager.currentPresetName.get(), presetBefore) << name;

        editor->handleMainMenuResult (Editor::redoItem);
        EXPECT_TRUE (changedIDs (valuesAfter).empty()) << name;
        EXPECT_EQ (processor->soundNames.getAll(), namesAfter) << name;
    }

    // The preset load's redo made "Kit" current again with its names.
    EXPECT_EQ (processor->presetManager.currentPresetName.get(), "Kit");
    EXPECT_EQ (processor->soundNames[5], "Kit sound 5");
}

// A save names the part's sound, or the current preset, after its file: that
// name is a step of its own, so that undoing and redoing the load before it
// never sets a name that the user did not see then, nor loses the saved one.
TEST_F (EditorUndoWithFiles, NamesThatASaveSetsGoThroughTheHistory)
{
    struct Case
    {
        const char* name;
        std::function<void()> load;
        std::function<void()> save;
        std::function<juce::String()> shownName;
        std::function<void (const juce::String&)> setNameFromOutside;
    };

    const Case cases[] = {
        { "sound",
          [this]
          { panelOf (0).loadSoundFile (soundFolder.getChildFile ("Kick.tsnd")); },
          [this]
          { ASSERT_TRUE (panelOf (0).saveSoundFile (soundFolder.getChildFile ("Kick2.tsnd")).wasOk()); },
          [this]
          { return processor->soundNames[0]; },
          [this] (const juce::String& name)
          { processor->soundNames.set (0, name); } },
        { "preset",
          [this]
          { editor->loadPresetAtIndex (FileBrowsingList (juce::Array<juce::File> { presetRoot.getChildFile ("Kit.tpp") }), 0); },
          [this]
          { editor->savePresetToFile (presetRoot.getChildFile ("Kit2")); },
          [this]
          { return processor->presetManager.currentPresetName.get(); },
          [this] (const juce::String& name)
          { processor->presetManager.currentPresetName = name; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.setNameFromOutside ("Start");
        c.load();
        const auto loaded = c.shownName();
        c.save();
        const auto saved = c.shownName();
        ASSERT_NE (loaded, "Start");
        ASSERT_NE (saved, loaded);

        const std::pair<int, juce::String> stepsAndNames[] = {
            { Editor::undoItem, loaded },
            { Editor::undoItem, "Start" },
            { Editor::redoItem, loaded },
            { Editor::redoItem, saved },
        };

        for (const auto& [item, name] : stepsAndNames)
        {
            editor->handleMainMenuResult (item);
            EXPECT_EQ (c.shownName(), name);
        }
    }
}
} // namespace
