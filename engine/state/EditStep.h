#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

class TessaronAudioProcessor;

// One action of the user, kept so that it can be taken back and done again:
// the parameters it moved, each with its value before and after, and what
// else it changed besides parameter values: the part sound names (a sound
// load or save), the state tree's own properties (the sound names that a
// preset save writes there) and the current preset's name and path (a preset
// load or save). A step whose action changed values only holds no other
// state.
//
// Undo and redo set exactly these and nothing else, so a parameter that the
// host or a MIDI controller moved meanwhile keeps its value. Parameters are
// set inside change gestures unless the host must not see gestures for
// batches of values. Message thread only.
class EditStep : public juce::UndoableAction
{
public:
    struct ParameterChange
    {
        int index;
        float before;
        float after;
    };

    // What a step keeps besides parameter values, as it was before or after.
    struct OtherState
    {
        juce::StringArray soundNames;
        juce::NamedValueSet treeProperties;
        juce::String presetName;
        juce::String presetPath;
    };

    EditStep (TessaronAudioProcessor& processor,
              std::vector<ParameterChange> parameterChanges,
              OtherState before,
              OtherState after);

    // True when the action changed nothing that undo could take back.
    bool isEmpty() const;

    // The first call comes when the step is recorded, after the action has
    // happened, and changes nothing; later calls redo the action.
    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override;

private:
    // Brings back the state after the action (toAfter) or before it.
    void setState (bool toAfter);
    void setParameters (bool toAfter);
    void setSoundNames (const OtherState& target);
    void setTreeProperties (const OtherState& target);
    bool presetChanged() const;

    TessaronAudioProcessor& processor;
    std::vector<ParameterChange> parameterChanges;
    OtherState before;
    OtherState after;
    bool isDone = true;
};
