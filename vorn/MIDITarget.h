#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorn
{
// The user's end of MIDI learn, mixed into parameter controls: an Alt-press
// offers "ASSIGN TO LAST CC" and "CLEAR CC MAPPING"; the choice is recorded as
// a request and announced by an asynchronous change message.
class MIDITarget : public juce::ChangeBroadcaster
{
public:
    virtual ~MIDITarget() = default;

    juce::String getParameterID() const { return parameterID; }

    // Shows the mapping menu; the choice sets a request and sends a change
    // message.
    void showMappingMenu();

    juce::String parameterID;
    bool learnRequest = false;
    bool forgetRequest = false;
};
} // namespace vorn
