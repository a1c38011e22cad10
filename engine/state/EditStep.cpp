/*
 * Applies one recorded step of the edit history, forward or back. A step covers parameter values,
 * sound names, the state tree's root properties, and the preset name and path. The constructor
 * drops value changes that end where they began, and isEmpty lets the history skip a step with
 * nothing left. perform and undo both go through setState, which writes only the parts that differ
 * between the two captured states and notes the direction in isDone.
 */
#include "engine/state/EditStep.h"

#include "engine/processor/TessaronAudioProcessor.h"

#include <algorithm>

EditStep::EditStep (TessaronAudioProcessor& processorToChange,
                    std::vector<ParameterChange> changes,
                    OtherState stateBefore,
                    OtherState stateAfter)
    : processor (processorToChange),
      parameterChanges (std::move (changes)),
      before (std::move (stateBefore)),
      after (std::move (stateAfter))
{
    // A parameter that the action set and then put back has not changed.
    parameterChanges.erase (std::remove_if (parameterChanges.begin(), parameterChanges.end(), [] (const ParameterChange& change)
                                            { return change.before == change.after; }),
                            parameterChanges.end());
}

// Name and path are compared as a pair, so a step that changed either one restores both and they
// stay matched.
bool EditStep::presetChanged() const
{
    return before.presetName != after.presetName || before.presetPath != after.presetPath;
}

// A step is empty when, after the constructor's pruning, no value moved and its other captured
// state is the same on both sides. The history drops such a step instead of recording it.
bool EditStep::isEmpty() const
{
    return parameterChanges.empty()
           && before.soundNames == after.soundNames
           && before.treeProperties == after.treeProperties
           && ! presetChanged();
}

bool EditStep::perform()
{
    // The after state is applied only when the step is not already there. A redo after undo sets
    // isDone to false first, so it goes through.
    if (! isDone)
        setState (true);

    return true;
}

bool EditStep::undo()
{
    setState (false);
    return true;
}

void EditStep::setState (bool toAfter)
{
    const auto& target = toAfter ? after : before;

    setParameters (toAfter);
    setSoundNames (target);
    setTreeProperties (target);

    // Left alone when the step did not change the preset, so undoing it keeps any name set since.
    if (presetChanged())
    {
        processor.presetManager.currentPresetName = target.presetName;
        processor.presetManager.currentPresetPath = target.presetPath;
    }

    isDone = toAfter;
}

int EditStep::getSizeInUnits()
{
    // One unit for the step itself plus one per value it moves: three changes give 4.
    return 1 + (int) parameterChanges.size();
}

void EditStep::setParameters (bool toAfter)
{
    const auto& parameters = processor.getParameters();
    // Each write is wrapped in its own gesture, except for the host that the randomiser flags.
    const auto withGestures = ! processor.randomiser.hostIsAbletonLive;

    for (const auto& change : parameterChanges)
    {
        auto* parameter = parameters[change.index];

        // An index outside the parameter list gives null and is skipped.
        if (parameter == nullptr)
            continue;

        if (withGestures)
            parameter->beginChangeGesture();

        parameter->setValueNotifyingHost (toAfter ? change.after : change.before);

        if (withGestures)
            parameter->endChangeGesture();
    }
}

// Only the parts whose name the action changed get a name.
void EditStep::setSoundNames (const OtherState& target)
{
    // Changed parts are found by comparing before with after, not with target, so a name the step
    // left alone keeps whatever it holds now.
    for (int part = 0; part < target.soundNames.size(); ++part)
        if (before.soundNames[part] != after.soundNames[part])
            processor.soundNames.set (part, target.soundNames[part]);
}

// Only the properties that the action changed are set or removed. The state
// chunk reads them on the host's thread under the state lock.
void EditStep::setTreeProperties (const OtherState& target)
{
    juce::Array<juce::Identifier> names;

    for (const auto* set : { &before.treeProperties, &after.treeProperties })
        for (const auto& property : *set)
            names.addIfNotAlreadyThere (property.name);

    const std::lock_guard<std::recursive_mutex> lock (processor.stateChangeLock);
    auto& tree = processor.parameters.state;

    for (const auto& name : names)
    {
        // A property with the same value on both sides is untouched. One found on a single side is
        // set or removed: if only before has it, undo restores it and redo removes it.
        if (before.treeProperties.getVarPointer (name) != nullptr
            && after.treeProperties.getVarPointer (name) != nullptr
            && before.treeProperties[name] == after.treeProperties[name])
            continue;

        if (const auto* value = target.treeProperties.getVarPointer (name))
            tree.setProperty (name, *value, nullptr);
        else
            tree.removeProperty (name, nullptr);
    }
}
