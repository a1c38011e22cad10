/*
 * Turns a mapping press on a control into a pop-up menu. The menu's choice becomes a learn or
 * forget flag, announced by a change message. takeMappingPress starts this and remembers the press
 * until the next mouse-down.
 */
#include "vorn/kit/MIDITarget.h"

namespace vorn
{
MIDITarget::~MIDITarget() = default;

void MIDITarget::showMappingMenu()
{
    juce::PopupMenu menu;
    menu.addItem (assignToLastCCItem, "ASSIGN TO LAST CC");
    menu.addItem (clearCCMappingItem, "CLEAR CC MAPPING");

    auto options = juce::PopupMenu::Options()
                       .withMousePosition()
                       .withMinimumWidth (60)
                       .withItemThatMustBeVisible (assignToLastCCItem);

    // The deletion check applies only when the object is also a Component; the weak reference in
    // the callback guards the target itself.
    if (auto* control = dynamic_cast<juce::Component*> (this))
        options = options.withDeletionCheck (*control);

    // The menu runs asynchronously: a modal loop on the plug-in's message
    // thread could block the host.
    menu.showMenuAsync (options,
                        [target = juce::WeakReference<MIDITarget> (this)] (int result)
                        {
                            if (target != nullptr)
                                target->handleMappingMenuResult (result);
                        });
}

void MIDITarget::handleMappingMenuResult (int result)
{
    // Dismissing the menu gives 0, which falls through to return without a message.
    if (result == assignToLastCCItem)
        learnRequest = true;
    else if (result == clearCCMappingItem)
        forgetRequest = true;
    else
        return;

    sendChangeMessage();
}

bool MIDITarget::isMappingPress (const juce::ModifierKeys& mods)
{
    return mods.isAltDown() || (mods.isCtrlDown() && mods.isRightButtonDown());
}

bool MIDITarget::takeMappingPress (const juce::MouseEvent& event)
{
    // A control with an empty parameterID never opens the menu and keeps its normal press.
    inMappingPress = isMappingPress (event.mods) && parameterID.isNotEmpty();

    if (inMappingPress)
        showMappingMenu();

    return inMappingPress;
}
} // namespace vorn
