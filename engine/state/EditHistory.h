#pragma once

#include "engine/state/EditStep.h"
#include "vorn/core/ControlEdits.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

class TessaronAudioProcessor;

// The undo history of the user's own actions in the window, each action one
// step (EditStep) of the processor's undo manager.
//
// Which writes are the user's is told, never guessed from the thread: a
// parameter change is the user's when it is made on the window's thread
// (the message thread, noted when the window opens) either inside an action
// that the window performs (a button, a menu item, a preset or sound load,
// held open by an Action object) or by one of the window's controls to its
// own parameter, whose attachments tell of each write while they make it
// (vorn::ControlEdits). Everything else stays out of the history, whatever
// thread it comes on: host automation (also when the host sets a value on
// the message thread, during a drag of that very knob or inside the knob's
// write to another parameter), mapped MIDI controllers, state chunks and
// program-change presets. The engine's own writers of that kind hold an
// OutsideChange while they write, which keeps even a write nested inside one
// of the user's out of the history. The parameter store writes values into
// its tree without an undo manager, so none of these is recorded behind our
// back.
//
// A step opens at the first change or gesture of an action or a control and
// is recorded when no action is running and no gesture of the user's is held
// any more: a knob drag, a click or a whole "CLONE" is one step each. When
// the whole state is replaced from outside (a state chunk, a program-change
// preset) the steps before it no longer fit and the history is cleared.
//
// Threads and locks: the parameter callbacks come from any thread, each
// under the framework's listener lock of its parameter, which a state
// replacement also takes while it holds the state lock (stateChangeLock)
// and notifies. So they take no lock at all: on any thread but the window's
// they compare the thread's id and return (wait-free, which the audio thread
// needs), and on the window's they note values, which are atomics. The state
// that a step keeps besides values (sound names, tree properties, preset
// name and path) is read under the state lock only where the window acts
// itself, outside every framework callback: when an action begins and when a
// step is recorded, undone or redone. That state changes only in actions or
// with the whole state, so a step that a gesture opened reads it at its
// first action, if it has one. stateReplaced() may be called from any thread
// and only increments an atomic counter; the window's thread compares it
// before it records, undoes or redoes a step.
class EditHistory : public vorn::ControlEdits,
                    private juce::AudioProcessorParameter::Listener,
                    private juce::AsyncUpdater
{
public:
    explicit EditHistory (TessaronAudioProcessor& processor);
    ~EditHistory() override;

    // Starts listening to the processor's parameters, once they exist.
    void watchParameters();

    // Held while the window performs one action of the user: everything it
    // changes is one step, recorded when the outermost action ends. The
    // window begins actions only from its own input handlers, never inside a
    // parameter's notification.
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

    // Held by a writer that is never the user (mapped controllers and
    // program changes in a block, a state chunk, a program-change preset),
    // on whatever thread it runs: on the window's thread nothing written
    // meanwhile is the user's; on any other it does nothing. Wait-free.
    class OutsideChange
    {
    public:
        explicit OutsideChange (EditHistory& history) noexcept;
        ~OutsideChange();

        OutsideChange (const OutsideChange&) = delete;
        OutsideChange& operator= (const OutsideChange&) = delete;

    private:
        EditHistory& history;
        const bool counted;
    };

    void undo();
    void redo();

    // A window opens: its thread, the message thread, is the one whose
    // changes can be the user's.
    void windowOpened();

    // The window is closing: what its open step holds is recorded, and
    // gestures that its controls may never end are forgotten. Once no window
    // is open, nothing is the user's until one opens again.
    void windowClosed();

    // The whole state was replaced from outside the window (any thread).
    void stateReplaced() noexcept { stateGeneration.fetch_add (1, std::memory_order_release); }

    // A control of the window writes its parameter (vorn::ControlEdits).
    void controlEditStarts (const juce::AudioProcessorParameter& parameter) override;
    void controlEditEnds (const juce::AudioProcessorParameter& parameter) override;

private:
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
    void handleAsyncUpdate() override;

    void enterAction();
    void leaveAction();
    bool onWindowThread() const noexcept;
    bool isUsersWrite (int parameterIndex) const;
    void noteChange (int parameterIndex, float newValue);

    // The step's parts: what it opens with takes no lock, as a gesture opens
    // a step inside its parameter's notification; the rest is read where
    // the window acts itself.
    void openStep();
    void captureOtherStateOfOpenStep();
    void recordOpenStep();
    // Clears the steps taken before the state of the given generation.
    void clearHistoryOlderThan (unsigned int generation);
    // Records the open step, then undoes or redoes one step.
    void moveThroughHistory (bool (juce::UndoManager::*move)());
    EditStep::OtherState captureOtherState();

    TessaronAudioProcessor& processor;
    juce::UndoManager& undoManager;
    std::atomic<unsigned int> stateGeneration { 0 };
    std::atomic<juce::Thread::ThreadID> windowThread { nullptr };
    // Counted on the window's thread only; atomic because a writer outside
    // keeps its count across a change of that thread.
    std::atomic<int> outsideChanges { 0 };

    // The window's thread only from here on.
    int openWindows = 0;
    unsigned int historyGeneration = 0;
    int actionDepth = 0;
    std::vector<int> parametersControlsWrite; // while they write, innermost last
    std::vector<int> gesturesHeld; // per parameter index
    int totalGesturesHeld = 0;
    bool applyingHistory = false;

    bool stepIsOpen = false;
    unsigned int stepGeneration = 0;
    std::vector<float> valuesAtStepStart;
    bool otherStateCaptured = false;
    EditStep::OtherState otherStateAtStepStart;
    std::vector<EditStep::ParameterChange> stepChanges;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditHistory)
};
