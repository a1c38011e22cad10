#include "engine/state/EditHistory.h"

#include "engine/processor/TessaronAudioProcessor.h"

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
    windowThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_release);
}

// Wait-free: the framework's own test of the message thread takes a lock.
bool EditHistory::onWindowThread() const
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
}

void EditHistory::leaveAction()
{
    if (--actionDepth == 0 && totalGesturesHeld == 0)
        recordOpenStep();
}

//==============================================================================
bool EditHistory::isUsersChange (int parameterIndex) const
{
    return actionDepth > 0
           || (juce::isPositiveAndBelow (parameterIndex, (int) gesturesHeld.size()) && gesturesHeld[(size_t) parameterIndex] > 0);
}

void EditHistory::parameterValueChanged (int parameterIndex, float newValue)
{
    if (! onWindowThread() || applyingHistory || ! isUsersChange (parameterIndex))
        return;

    openStep();
    noteChange (parameterIndex, newValue);
}

void EditHistory::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    if (! onWindowThread() || applyingHistory || ! juce::isPositiveAndBelow (parameterIndex, (int) gesturesHeld.size()))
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

void EditHistory::handleAsyncUpdate()
{
    if (actionDepth == 0 && totalGesturesHeld == 0)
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

void EditHistory::openStep()
{
    if (stepIsOpen)
        return;

    stepIsOpen = true;
    stepGeneration = stateGeneration.load (std::memory_order_acquire);
    stepChanges.clear();

    valuesAtStepStart.clear();

    for (auto* parameter : processor.getParameters())
        valuesAtStepStart.push_back (parameter->getValue());

    otherStateAtStepStart = captureOtherState();

    const std::lock_guard<std::recursive_mutex> lock (processor.stateChangeLock);
    treeAtStepStart = processor.parameters.state;
}

void EditHistory::recordOpenStep()
{
    if (! stepIsOpen)
        return;

    stepIsOpen = false;
    auto changes = std::move (stepChanges);
    stepChanges.clear();

    // The whole state was replaced while the step was open: what it holds
    // belongs to a state that is gone.
    if (stateGeneration.load (std::memory_order_acquire) != stepGeneration)
        return;

    auto otherStateNow = captureOtherState();
    bool treeWasReplaced;

    {
        const std::lock_guard<std::recursive_mutex> lock (processor.stateChangeLock);
        treeWasReplaced = processor.parameters.state != treeAtStepStart;
        treeAtStepStart = {};
    }

    auto step = std::make_unique<EditStep> (processor, std::move (changes), std::move (otherStateAtStepStart), std::move (otherStateNow), treeWasReplaced);

    if (step->isEmpty())
        return;

    clearHistoryIfStateWasReplaced();
    undoManager.beginNewTransaction();
    undoManager.perform (step.release());
}

void EditHistory::clearHistoryIfStateWasReplaced()
{
    const auto generation = stateGeneration.load (std::memory_order_acquire);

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
    clearHistoryIfStateWasReplaced();

    const juce::ScopedValueSetter<bool> applying (applyingHistory, true);
    const std::lock_guard<std::recursive_mutex> lock (processor.stateChangeLock);
    (undoManager.*move)();
}

void EditHistory::windowClosed()
{
    std::fill (gesturesHeld.begin(), gesturesHeld.end(), 0);
    totalGesturesHeld = 0;
    recordOpenStep();
}
