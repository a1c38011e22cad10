#include "editor/UserActionUndoSteps.h"

UserActionUndoSteps::UserActionUndoSteps (juce::AudioProcessorValueTreeState& stateToWatch, juce::UndoManager& manager)
    : state (stateToWatch), undoManager (manager)
{
    for (auto* parameter : state.processor.getParameters())
        parameter->addListener (this);
}

UserActionUndoSteps::~UserActionUndoSteps()
{
    for (auto* parameter : state.processor.getParameters())
        parameter->removeListener (this);

    cancelPendingUpdate();
}

bool UserActionUndoSteps::onMessageThread()
{
    return juce::MessageManager::existsAndIsCurrentThread();
}

void UserActionUndoSteps::flushValuesIntoTree()
{
    // Copying the state first writes every changed parameter value into the
    // tree, through the undo manager.
    state.copyState();
}

void UserActionUndoSteps::beginAction()
{
    if (actionOpen || undoManager.isPerformingUndoRedo())
        return;

    // Values changed before this action belong to the step before it.
    flushValuesIntoTree();
    openStep();
}

void UserActionUndoSteps::openStep()
{
    if (actionOpen || undoManager.isPerformingUndoRedo())
        return;

    undoManager.beginNewTransaction();
    actionOpen = true;
    triggerAsyncUpdate();
}

void UserActionUndoSteps::endAction()
{
    flushValuesIntoTree();
    undoManager.beginNewTransaction();
    actionOpen = false;
}

// A parameter callback may come from inside the parameter state's own work
// (a state being replaced), so it only opens a step and never writes into
// the tree.
void UserActionUndoSteps::parameterValueChanged (int, float)
{
    if (onMessageThread())
        openStep();
}

void UserActionUndoSteps::parameterGestureChanged (int, bool gestureIsStarting)
{
    if (! onMessageThread())
        return;

    if (gestureIsStarting)
    {
        openStep();
        ++gesturesHeld;
        return;
    }

    gesturesHeld = juce::jmax (0, gesturesHeld - 1);

    if (gesturesHeld == 0)
        triggerAsyncUpdate();
}

void UserActionUndoSteps::handleAsyncUpdate()
{
    // A knob drag keeps its step open until the knob is let go.
    if (gesturesHeld == 0)
        endAction();
}
