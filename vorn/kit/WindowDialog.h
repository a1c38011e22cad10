#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vorn
{
// A window that shows its dialogs inside itself, in the area it names: a
// plug-in's window, whose dialogs must stay with it and go when it closes.
class DialogHost
{
public:
    virtual ~DialogHost() = default;
    virtual juce::Component& getDialogArea() = 0;
};

// Where the dialogs of a component open: the dialog area of the nearest
// DialogHost that holds it (or is it), or none when no host holds it.
juce::Component* findDialogArea (juce::Component* component);

// A dialog shown inside a window: a shade over the whole dialog area that
// takes the mouse clicks meant for the window behind, so that nothing there
// can be used until the dialog is answered, and in front of it the dialog's
// content, centred and drawn at the area's scale.
//
// The content is a native window of its own, named by the content's name,
// made inside the window that shows the area (a child window of the plug-in's
// window): it cannot fall behind the host's windows or wander off, and the
// window system ends it with the plug-in's window at the latest.
//
// Nothing here is modal in the framework's sense: the dialog lives as long as
// its owner keeps it, and a host that closes the window never finds a modal
// component that makes the framework put off deleting the window (which
// hangs or crashes hosts that close the plug-in next). It does not block the
// instrument's other windows either.
//
// An area that is not on the screen, or none, gives a window of its own on
// the desktop. Message thread only.
class WindowDialog : public juce::Component,
                     private juce::ComponentListener
{
public:
    WindowDialog (juce::Component* area, std::unique_ptr<juce::Component> content);
    ~WindowDialog() override;

    juce::Component& getContent() const;

    // The native window that shows the content.
    juce::Component& getContentWindow() const;

    void paint (juce::Graphics& g) override;

private:
    class ContentWindow;

    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void placeContentWindow();

    juce::Component::SafePointer<juce::Component> area;
    std::unique_ptr<ContentWindow> contentWindow;

    JUCE_DECLARE_NON_COPYABLE (WindowDialog)
};
} // namespace vorn
