#pragma once

#include "vorn/kit/dialogs/WindowStacking.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vorn
{
// A window that shows its dialogs over the area it names (and its menus
// inside it): a plug-in's window, whose dialogs must stay with it and go
// when it closes.
class DialogHost
{
public:
    virtual ~DialogHost() = default;
    virtual juce::Component& getDialogArea() = 0;
};

// Where the dialogs of a component open: the dialog area of the nearest
// DialogHost that holds it (or is it), or none when no host holds it.
juce::Component* findDialogArea (juce::Component* component);

// A dialog shown over a window: a shade over the whole dialog area that
// takes the mouse clicks meant for the window behind, so that nothing there
// can be used until the dialog is answered, and in front of it the dialog's
// content, centred over the area and drawn at the area's scale. The shade
// stays above every other child of the area, also when the window lays
// itself out again and lifts its controls, and the content follows the
// area's scale and place when they change.
//
// The content is a window of its own, named by the content's name, which the
// window manager is told belongs to the window that holds the area (for a
// plug-in, the host's window around the plug-in's): it opens over that
// window, stays in front of it, and a click on the shade brings it back to
// the front with the keyboard focus. It is a window of the desktop rather
// than one made inside the plug-in's window: the framework moves the
// keyboard focus back to the plug-in's window when it enters a window inside
// it, so that typing, in a file name for one, would never reach the dialog.
// Being a window of its own, it would stay on the screen when the host hides
// its window without closing the plug-in's (as some hosts do when the user
// closes theirs): so it hides while the area's window does not show, and
// comes back in front of it, with the keyboard focus, when it shows again.
//
// Nothing here is modal in the framework's sense: the dialog lives as long as
// its owner keeps it, and at the latest until the window closes (its owners
// are the editor's parts), and a host that closes the window never finds a
// modal component that makes the framework put off deleting the window
// (which hangs or crashes hosts that close the plug-in next). It does not
// block the instrument's other windows either.
//
// An area that is not on the screen, or none, gives a window of its own in
// the middle of the screen. Message thread only.
class WindowDialog : public juce::Component,
                     private juce::ComponentListener,
                     private juce::Timer
{
public:
    WindowDialog (juce::Component* area, std::unique_ptr<juce::Component> content);
    ~WindowDialog() override;

    juce::Component& getContent() const;

    // The window that shows the content.
    juce::Component& getContentWindow() const;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;

private:
    class ContentWindow;

    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void timerCallback() override;
    void followAreaScale();
    void placeContentWindow();
    void showWhileAreaWindowShows();

    juce::Component::SafePointer<juce::Component> area;
    WindowStacking stacking;
    std::unique_ptr<ContentWindow> contentWindow;

    JUCE_DECLARE_NON_COPYABLE (WindowDialog)
};
} // namespace vorn
