/*
 * Keeps a toggle button and a parameter in step both ways: parameter changes reach showValue
 * through the attachment, and clicks write 1 or 0 through ControlEdits.
 */
#include "vorn/kit/ButtonAttachment.h"

namespace vorn
{
ButtonAttachment::ButtonAttachment (juce::RangedAudioParameter& parameterToAttach, juce::Button& buttonToAttach, ControlEdits* editsToTell)
    : button (buttonToAttach),
      parameter (parameterToAttach),
      edits (editsToTell),
      attachment (parameterToAttach, [this] (float value)
                  { showValue (value); })
{
    attachment.sendInitialUpdate();
    button.addListener (this);
}

ButtonAttachment::~ButtonAttachment()
{
    button.removeListener (this);
}

void ButtonAttachment::showValue (float newValue)
{
    // While this is set, buttonClicked ignores the click message that this synchronous
    // notification may raise, so a shown value is never written back as a user's edit.
    const juce::ScopedValueSetter<bool> showing (showingValue, true);
    button.setToggleState (newValue >= 0.5f, juce::sendNotificationSync);
}

void ButtonAttachment::buttonClicked (juce::Button*)
{
    if (showingValue)
        return;

    // A complete gesture, each call told of on its own.
    const auto value = parameter.convertTo0to1 (button.getToggleState() ? 1.0f : 0.0f);

    if (parameter.getValue() != value)
        ControlEdits::writeAsUsersEdit (edits, parameter, value, true);
}
} // namespace vorn
