#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Tells whether the user sees the whole of a window that a host holds inside
// windows of its own. On Linux a plug-in's X window lies inside the host's
// window, which may lie inside more windows (a window manager's frame, the
// host's toolbars); what the user sees of it is the part that lies inside
// all of them. Whether the host took a new size for the plug-in shows
// there: a host that did not keeps its window at the old size.
//
// The X server is asked through a connection of this object's own. The
// framework handles X events only when its own connection has new data, so
// a question asked on that connection could take events off it that would
// then wait unhandled until the next input arrives.
//
// Where nothing can be asked (another window system, no X server), every
// window counts as seen whole. Message thread only.
class EmbeddedWindowVisibility
{
public:
    EmbeddedWindowVisibility();
    ~EmbeddedWindowVisibility();

    EmbeddedWindowVisibility (const EmbeddedWindowVisibility&) = delete;
    EmbeddedWindowVisibility& operator= (const EmbeddedWindowVisibility&) = delete;

    // True when the native window of this component on the desktop lies
    // wholly inside every window around it, the screen aside (a window
    // partly moved off the screen still counts as seen whole).
    bool isShownWhole (const juce::Component& componentOnDesktop);

private:
    void* display = nullptr; // ::Display* (X11 only)
};
