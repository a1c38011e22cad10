#pragma once

#include "vorn/core/ControlEdits.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vorn
{
// Binds an on/off button to a parameter as the framework's button attachment
// does: the button is on while the value is at least 0.5, and a click sets
// the parameter to 1 or 0 in one change gesture. The click's write is told to
// the given ControlEdits while it is made, so that the owner of the
// parameters knows it for the user's. Message thread.
class ButtonAttachment : private juce::Button::Listener
{
public:
    ButtonAttachment (juce::RangedAudioParameter& parameter, juce::Button& button, ControlEdits* edits);
    ~ButtonAttachment() override;

    ButtonAttachment (const ButtonAttachment&) = delete;
    ButtonAttachment& operator= (const ButtonAttachment&) = delete;

private:
    void showValue (float newValue);
    void buttonClicked (juce::Button*) override;

    juce::Button& button;
    juce::RangedAudioParameter& parameter;
    ControlEdits* const edits;
    juce::ParameterAttachment attachment;
    bool showingValue = false;
};
} // namespace vorn
