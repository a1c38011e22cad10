#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Makes each user action one step of the undo history.
//
// The parameter state writes parameter values into its tree, through the undo
// manager, from a timer of its own, so without help one undo step would hold
// whatever that timer happened to catch. Here a step is opened by the first
// change on the message thread (a click, a menu item, the start of a knob
// drag) and closed once the message loop has turned with no change gesture
// held: the values are then written into the tree at once and a new step
// begins, so a knob drag, a click or a whole "CLONE" is one step each.
// Changes from other threads (automation, mapped MIDI controllers on the
// audio thread) only end up in the step that the next flush records.
//
// Parameter callbacks may come from the audio thread: there this class only
// looks at which thread it is on and returns.
class UserActionUndoSteps : public juce::AudioProcessorParameter::Listener,
                            private juce::AsyncUpdater
{
public:
    UserActionUndoSteps (juce::AudioProcessorValueTreeState& state, juce::UndoManager& undoManager);
    ~UserActionUndoSteps() override;

    // Called by the editor at the start of each action that it performs
    // itself, also of one that changes the tree without touching a parameter
    // (the sound names that a preset save records).
    void beginAction();

    // Writes the changed values into the tree, closing the open step (or
    // recording what changed outside any action as a step of its own).
    void endAction();

    bool isActionOpen() const { return actionOpen; }

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

private:
    void handleAsyncUpdate() override;
    void openStep();
    void flushValuesIntoTree();
    static bool onMessageThread();

    juce::AudioProcessorValueTreeState& state;
    juce::UndoManager& undoManager;
    bool actionOpen = false;
    int gesturesHeld = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserActionUndoSteps)
};
