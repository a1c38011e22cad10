#include "engine/state/EditHistory.h"

#include "engine/processor/TessaronAudioProcessor.h"

#include <algorithm>

EditHistory::EditHistory (TessaronAudioProcessor& processorToWatch)
    : processor (processorToWatch), undoManager (processorToWatch.undoManager)
{
}

EditHistory::~EditHistory()
{
    for (auto* parameter : processor.getParameters())
        parameter->removeListener (this);

    cancelPendingUpdate();
}

void EditHistory::watchParameters()
{
    const auto& parameters = processor.getParameters();
    gesturesHeld.assign ((size_t) parameters.size(), 0);

    for (auto* parameter : parameters)
        parameter->addListener (this);
}

void EditHistory::windowOpened()
{
    ++openWindows;
    windowThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_release);
}

void EditHistory::windowClosed()
{
    std::fill (gesturesHeld.begin(), gesturesHeld.end(), 0);
    totalGesturesHeld = 0;
    recordOpenStep();

    if (--openWindows <= 0)
    {
        openWindows = 0;
        windowThread.store (nullptr, std::memory_order_release);
    }
}

// Wait-free: the framework's own test of the message thread takes a lock.
bool EditHistory::onWindowThread() const noexcept
{
    return juce::Thread::getCurrentThreadId() == windowThread.load (std::memory_order_acquire);
}

//==============================================================================
EditHistory::Action::Action (EditHistory& historyToUse) : history (historyToUse)
{
    history.enterAction();
}

EditHistory::Action::~Action()
{
    history.leaveAction();
}

void EditHistory::enterAction()
{
    // A new action begins a new step, unless a gesture of the window still
    // runs (the action is then part of it).
    if (actionDepth++ == 0 && totalGesturesHeld == 0)
        recordOpenStep();

    openStep();
    captureOtherStateOfOpenStep();
}

void EditHistory::leaveAction()
{
    if (--actionDepth == 0 && totalGesturesHeld == 0)
        recordOpenStep();
}

EditHistory::OutsideChange::OutsideChange (EditHistory& historyToTell) noexcept
    : history (historyToTell), counted (historyToTell.onWindowThread())
{
    if (counted)
        history.outsideChanges.fetch_add (1, std::memory_order_relaxed);
}

EditHistory::OutsideChange::~OutsideChange()
{
    if (counted)
        history.outsideChanges.fetch_sub (1, std::memory_order_relaxed);
}

EditHistory::WholeStateLoad::WholeStateLoad (EditHistory& historyToTell)
    : history (historyToTell), counted (historyToTell.onWindowThread())
{
    if (counted)
        ++history.wholeStateLoads;
}

EditHistory::WholeStateLoad::~WholeStateLoad()
{
    if (counted && --history.wholeStateLoads == 0)
        history.takeValuesOfLoadedState();
}

void EditHistory::controlEditStarts (const juce::AudioProcessorParameter& parameter)
{
    if (onWindowThread())
        usersMarks.push_back ({ parameter.getParameterIndex(), false });
}

void EditHistory::controlEditEnds (const juce::AudioProcessorParameter& parameter)
{
    if (! onWindowThread())
        return;

    const auto index = parameter.getParameterIndex();
    const auto mark = std::find_if (usersMarks.rbegin(), usersMarks.rend(), [index] (const UsersMark& m)
                                    { return m.parameterIndex == index; });

    if (mark != usersMarks.rend())
        usersMarks.erase (std::next (mark).base());
}

//==============================================================================
// The window's thread only.
bool EditHistory::isOutsideWrite() const
{
    return applyingHistory || outsideChanges.load (std::memory_order_relaxed) != 0;
}

bool EditHistory::takeUsersMark (int parameterIndex)
{
    for (auto mark = usersMarks.rbegin(); mark != usersMarks.rend(); ++mark)
    {
        if (mark->parameterIndex == parameterIndex && ! mark->taken)
        {
            mark->taken = true;
            return true;
        }
    }

    return false;
}

void EditHistory::parameterValueChanged (int parameterIndex, float newValue)
{
    if (! onWindowThread() || isOutsideWrite())
        return;

    if (! takeUsersMark (parameterIndex))
    {
        if (wholeStateLoads == 0)
            return;

        parametersLoaded.push_back (parameterIndex);
    }

    openStep();
    noteChange (parameterIndex, newValue);

    // A control's value without a gesture (none of ours sets one so, but a
    // control may) is a step of its own.
    if (actionDepth == 0 && totalGesturesHeld == 0)
        triggerAsyncUpdate();
}

void EditHistory::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    if (! onWindowThread() || isOutsideWrite() || ! juce::isPositiveAndBelow (parameterIndex, (int) gesturesHeld.size())
        || ! takeUsersMark (parameterIndex))
        return;

    auto& held = gesturesHeld[(size_t) parameterIndex];

    if (gestureIsStarting)
    {
        openStep();
        ++held;
        ++totalGesturesHeld;
        return;
    }

    if (held == 0)
        return;

    --held;

    // A drag's step is recorded once the message loop has turned with no
    // gesture held, so that a gesture ended and begun again at once (a
    // switch clicked inside a drag) stays in one step.
    if (--totalGesturesHeld == 0)
        triggerAsyncUpdate();
}

// A whole-state load ends: what each value it changed is after the step is
// what the loaded state holds, whatever a host set inside the load's
// notifications. A value the load left as it was, but a host changed inside
// it, so ends where the step began, and drops out of the step.
void EditHistory::takeValuesOfLoadedState()
{
    const std::lock_guard<std::recursive_mutex> lock (processor.stateChangeLock);
    const auto& parameters = processor.getParameters();

    for (auto& change : stepChanges)
    {
        if (std::find (parametersLoaded.begin(), parametersLoaded.end(), change.index) == parametersLoaded.end())
            continue;

        const auto* parameter = dynamic_cast<const juce::RangedAudioParameter*> (parameters[change.index]);

        if (parameter == nullptr)
            continue;

        const auto stored = processor.parameters.state.getChildWithProperty ("id", parameter->getParameterID());

        if (stored.hasProperty ("value"))
            change.after = parameter->convertTo0to1 ((float) stored["value"]);
    }

    parametersLoaded.clear();
}

void EditHistory::handleAsyncUpdate()
{
    if (onWindowThread() && actionDepth == 0 && totalGesturesHeld == 0)
        recordOpenStep();
}

void EditHistory::noteChange (int parameterIndex, float newValue)
{
    for (auto& change : stepChanges)
    {
        if (change.index == parameterIndex)
        {
            change.after = newValue;
            return;
        }
    }

    const auto before = juce::isPositiveAndBelow (parameterIndex, (int) valuesAtStepStart.size())
                            ? valuesAtStepStart[(size_t) parameterIndex]
                            : newValue;
    stepChanges.push_back ({ parameterIndex, before, newValue });
}

//==============================================================================
EditStep::OtherState EditHistory::captureOtherState()
{
    const std::lock_guard<std::recursive_mutex> lock (processor.stateChangeLock);
    const auto& tree = processor.parameters.state;
    juce::NamedValueSet treeProperties;

    for (int i = 0; i < tree.getNumProperties(); ++i)
        treeProperties.set (tree.getPropertyName (i), tree.getProperty (tree.getPropertyName (i)));

    return { processor.soundNames.getAll(),
             std::move (treeProperties),
             processor.presetManager.currentPresetName.get(),
             processor.presetManager.currentPresetPath.get() };
}

// Called inside the notifications of the parameters: no lock here. The values
// are the parameters' atomics.
void EditHistory::openStep()
{
    if (stepIsOpen)
        return;

    stepIsOpen = true;
    stepGeneration = stateGeneration.load (std::memory_order_acquire);
    stepChanges.clear();
    otherStateCaptured = false;
    otherStateAtStepStart = {};

    valuesAtStepStart.clear();

    for (auto* parameter : processor.getParameters())
        valuesAtStepStart.push_back (parameter->getValue());
}

// What else than values the step's action may change, as it was before. Only
// actions change it (or a replaced state, after which the step is dropped),
// so reading it at the step's first action gives the state at its start.
void EditHistory::captureOtherStateOfOpenStep()
{
    if (! stepIsOpen || otherStateCaptured)
        return;

    otherStateAtStepStart = captureOtherState();
    otherStateCaptured = true;
}

void EditHistory::recordOpenStep()
{
    if (! stepIsOpen)
        return;

    stepIsOpen = false;
    auto changes = std::move (stepChanges);
    stepChanges.clear();

    // A step without an action changed values only.
    EditStep::OtherState before, after;

    if (otherStateCaptured)
    {
        before = std::move (otherStateAtStepStart);
        after = captureOtherState();
    }

    // The whole state was replaced while the step was open: what it holds
    // belongs to a state that is gone. (Compared after the capture, which a
    // replacement cannot overlap.)
    if (stateGeneration.load (std::memory_order_acquire) != stepGeneration)
        return;

    auto step = std::make_unique<EditStep> (processor, std::move (changes), std::move (before), std::move (after));

    if (step->isEmpty())
        return;

    // A state replaced after this step was taken clears it with the rest at
    // the next undo or record.
    clearHistoryOlderThan (stepGeneration);
    undoManager.beginNewTransaction();
    undoManager.perform (step.release());
}

void EditHistory::clearHistoryOlderThan (unsigned int generation)
{
    if (generation != historyGeneration)
    {
        undoManager.clearUndoHistory();
        historyGeneration = generation;
    }
}

//==============================================================================
void EditHistory::undo() { moveThroughHistory (&juce::UndoManager::undo); }

void EditHistory::redo() { moveThroughHistory (&juce::UndoManager::redo); }

void EditHistory::moveThroughHistory (bool (juce::UndoManager::*move)())
{
    recordOpenStep();

    // Under the state lock no state can be replaced between the test and
    // the move.
    const juce::ScopedValueSetter<bool> applying (applyingHistory, true);
    const std::lock_guard<std::recursive_mutex> lock (processor.stateChangeLock);
    clearHistoryOlderThan (stateGeneration.load (std::memory_order_acquire));
    (undoManager.*move)();
}
