#pragma once

#include "vorn/kit/OwnXConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Tells whether the user sees the whole of a window that a host holds inside
// windows of its own. On Linux a plug-in's X window lies inside the host's
// window, which may lie inside more windows (a window manager's frame, the
// host's toolbars); what the user sees of it is the part that lies inside
// all of them. Whether the host took a new size for the plug-in shows
// there: a host that did not keeps its window at the old size.
//
// The X server is asked through a connection of this object's own
// (vorn::OwnXConnection tells why).
//
// Where nothing can be asked (another window system, no X server), every
// window counts as seen whole. Message thread only.
class EmbeddedWindowVisibility
{
public:
    // True when the native window of this component on the desktop lies
    // wholly inside every window around it, the screen aside (a window
    // partly moved off the screen still counts as seen whole).
    bool isShownWhole (const juce::Component& componentOnDesktop);

private:
    vorn::OwnXConnection connection;
};
