#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorn
{
// The user's end of MIDI learn, mixed into parameter controls: an Alt-press,
// or a right click with Ctrl held, offers "ASSIGN TO LAST CC" and "CLEAR CC
// MAPPING"; the choice is recorded as a request and announced by an
// asynchronous change message. The listener (CCMapperUIManager) serves the
// requests and clears them. Message thread only.
class MIDITarget : public juce::ChangeBroadcaster
{
public:
    // The menu's item numbers.
    enum MappingMenuItem
    {
        assignToLastCCItem = 1,
        clearCCMappingItem = 2
    };

    virtual ~MIDITarget();

    juce::String getParameterID() const { return parameterID; }

    // Opens the mapping menu at the mouse position and returns at once; the
    // choice reaches handleMappingMenuResult when the menu closes. The menu
    // closes by itself if the control is deleted while it is open.
    void showMappingMenu();

    // Records the menu's result: a request for either item, announced by a
    // change message; 0 (dismissed) or any other number does nothing.
    void handleMappingMenuResult (int result);

    // The control calls this at every mouse-down. A mapping press on a
    // control bound to a parameter opens the mapping menu and gives true:
    // that press, its drags, its release and a double-click it completes
    // belong to the menu and must not reach the control's base class (a
    // slider would reset itself to its default on Alt-click).
    bool takeMappingPress (const juce::MouseEvent& event);

    // A press with Alt held (any mouse button), or a right click with Ctrl
    // held: many Linux desktops take Alt with a mouse button for moving and
    // resizing windows, so that press may never reach the control.
    static bool isMappingPress (const juce::ModifierKeys& mods);

    // True from the mouse-down of a mapping press until the next mouse-down.
    bool isInMappingPress() const { return inMappingPress; }

    juce::String parameterID;
    bool learnRequest = false;
    bool forgetRequest = false;

private:
    bool inMappingPress = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MIDITarget)
};
} // namespace vorn
