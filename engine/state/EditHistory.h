#pragma once

#include "engine/state/EditStep.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

class TessaronAudioProcessor;

// The undo history of the user's own actions in the window, each action one
// step (EditStep) of the processor's undo manager.
//
// A parameter change counts as the user's when it is made on the message
// thread inside an action that the window performs (a button, a menu item, a
// preset or sound load, held open by an Action object), or while the window
// holds a change gesture on that very parameter (a knob drag, a switch).
// Everything else stays out of the history: host automation, which arrives
// on the audio thread or on a host thread (the message thread too, but never
// inside a gesture of ours), mapped MIDI controllers, state chunks and
// program-change presets. The parameter store writes values into its tree
// without an undo manager, so none of these is recorded behind our back.
//
// A step opens at the first change or gesture of an action and is recorded
// when no action is running and no gesture is held any more: a knob drag, a
// click or a whole "CLONE" is one step each. When the whole state is
// replaced from outside (a state chunk, a program-change preset) the steps
// before it no longer fit and the history is cleared.
//
// Threads: the parameter callbacks come from any thread; on any other than
// the window's (the message thread, noted when a window opens) they only
// compare the thread's id and return, so the audio thread never waits here.
// stateReplaced() may be called from any thread and only increments an
// atomic counter; the message thread compares it before it records, undoes
// or redoes a step. Everything else runs on the message thread.
class EditHistory : private juce::AudioProcessorParameter::Listener,
                    private juce::AsyncUpdater
{
public:
    explicit EditHistory (TessaronAudioProcessor& processor);
    ~EditHistory() override;

    // Starts listening to the processor's parameters, once they exist.
    void watchParameters();

    // Held while the window performs one action of the user: everything it
    // changes is one step, recorded when the outermost action ends.
    class Action
    {
    public:
        explicit Action (EditHistory& history);
        ~Action();

        Action (const Action&) = delete;
        Action& operator= (const Action&) = delete;

    private:
        EditHistory& history;
    };

    [[nodiscard]] Action beginAction() { return Action (*this); }

    void undo();
    void redo();

    // Records the open step now, if it holds anything.
    void recordOpenStep();

    // A window opens: its thread, the message thread, is the one whose
    // changes can be the user's.
    void windowOpened();

    // The window is closing: what its open step holds is recorded, and
    // gestures that its controls may never end are forgotten.
    void windowClosed();

    // The whole state was replaced from outside the window (any thread).
    void stateReplaced() noexcept { stateGeneration.fetch_add (1, std::memory_order_release); }

private:
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
    void handleAsyncUpdate() override;

    void enterAction();
    void leaveAction();
    void openStep();
    bool onWindowThread() const;
    bool isUsersChange (int parameterIndex) const;
    void noteChange (int parameterIndex, float newValue);
    void clearHistoryIfStateWasReplaced();
    // Records the open step, then undoes or redoes one step.
    void moveThroughHistory (bool (juce::UndoManager::*move)());
    EditStep::OtherState captureOtherState();

    TessaronAudioProcessor& processor;
    juce::UndoManager& undoManager;
    std::atomic<unsigned int> stateGeneration { 0 };
    std::atomic<juce::Thread::ThreadID> windowThread { nullptr };

    // Message thread only from here on.
    unsigned int historyGeneration = 0;
    int actionDepth = 0;
    std::vector<int> gesturesHeld; // per parameter index
    int totalGesturesHeld = 0;
    bool applyingHistory = false;

    bool stepIsOpen = false;
    unsigned int stepGeneration = 0;
    std::vector<float> valuesAtStepStart;
    EditStep::OtherState otherStateAtStepStart;
    juce::ValueTree treeAtStepStart;
    std::vector<EditStep::ParameterChange> stepChanges;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditHistory)
};
