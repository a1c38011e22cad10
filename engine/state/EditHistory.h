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
// Which writes are the user's is carried by the write itself, never guessed
// from the thread nor from what else runs: a parameter change is the user's
// when it is made on the window's thread (the message thread, noted when the
// window opens) by a writer of the window that marks that very write for
// that very parameter (vorn::ControlEdits): a control's attachment, or an
// action's write (a randomise, a clear, a paste, a sound load). A mark holds
// for the first notification of its parameter only, so a host that answers
// the write by setting the same parameter again, or another one, from inside
// the plug-in's call, is never the user. A preset load from the window
// replaces the whole state and marks it as a WholeStateLoad: each value ends
// in the step as the loaded state holds it. Everything else stays out of the
// history, whatever thread it comes on: host automation (also when the host
// sets a value on the message thread, during a drag, inside a control's
// write or inside an action), mapped MIDI controllers (and a control that
// shows what they set), state chunks and program-change presets. The
// engine's own writers of that kind hold an OutsideChange while they write,
// which keeps even a marked write nested inside one of theirs out of the
// history. The parameter store writes values into its tree without an undo
// manager, so none of these is recorded behind our back.
//
// An action (a button, a menu item, a preset or sound load, held open by an
// Action object) groups what it writes into one step, and keeps the state
// besides values that it changes. A step opens at the first change or
// gesture of an action or a control and is recorded when no action is
// running and no gesture of the user's is held any more: a knob drag, a
// click or a whole "CLONE" is one step each. When the whole state is
// replaced from outside (a state chunk, a program-change preset) the steps
// before it no longer fit and the history is cleared.
//
// Threads and locks: the parameter callbacks come from any thread, each
// under the framework's listener lock of its parameter, which a state
// replacement also takes while it holds the state lock (stateChangeLock)
// and notifies. So they take no lock at all: on any thread but the window's
// they compare the thread's id and return (wait-free, which the audio thread
// needs), and on the window's they note values, which are atomics, against
// the marks, which only the window's thread touches. The state that a step
// keeps besides values (sound names, tree properties, preset name and path,
// the values a whole-state load leaves) is read under the state lock only
// where the window acts itself, outside every framework callback: when an
// action begins, when a whole-state load ends and when a step is recorded,
// undone or redone. That state changes only in actions or with the whole
// state, so a step that a gesture opened reads it at its first action, if it
// has one. stateReplaced() may be called from any thread and only increments
// an atomic counter; the window's thread compares it before it records,
// undoes or redoes a step.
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

    // Held by an action of the window around its load of a whole state (a
    // preset): every value that the load changes is the user's, at the value
    // that the loaded state holds for it. Window's thread, inside an Action.
    class WholeStateLoad
    {
    public:
        explicit WholeStateLoad (EditHistory& history);
        ~WholeStateLoad();

        WholeStateLoad (const WholeStateLoad&) = delete;
        WholeStateLoad& operator= (const WholeStateLoad&) = delete;

    private:
        EditHistory& history;
        const bool counted;
    };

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

    // A writer of the window marks its write to the parameter as the user's
    // (vorn::ControlEdits).
    void controlEditStarts (const juce::AudioProcessorParameter& parameter) override;
    void controlEditEnds (const juce::AudioProcessorParameter& parameter) override;

private:
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
    void handleAsyncUpdate() override;

    void enterAction();
    void leaveAction();
    bool onWindowThread() const noexcept;
    // Whether the notification of the parameter on the window's thread is a
    // write of the user's; takes the write's mark.
    bool takeUsersMark (int parameterIndex);
    bool isOutsideWrite() const;
    void takeValuesOfLoadedState();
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
    // The writes marked as the user's that are being made, innermost last.
    struct UsersMark
    {
        int parameterIndex;
        bool taken;
    };

    std::vector<UsersMark> usersMarks;
    int wholeStateLoads = 0;
    std::vector<int> parametersLoaded;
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
