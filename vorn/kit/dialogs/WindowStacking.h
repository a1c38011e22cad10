#pragma once

#include "vorn/kit/OwnXConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorn
{
// How a dialog's window stands to the window it belongs to (for a plug-in,
// the plug-in's window inside the host's): the window manager keeps it in
// front of that window's top-level window, and whether that window shows at
// all can be asked. On systems other than Linux, and where no X server is
// reached, nothing is told and every window counts as shown.
//
// The X server is asked through a connection of this object's own
// (OwnXConnection tells why) for every request that waits for its reply.
// The one request without a reply, the property that names the dialog's
// owner, goes through the framework's connection: it takes nothing off it,
// as the framework's own property changes do not, and it reaches the X
// server after the dialog's window was made there and before the framework
// maps it, as the window manager needs it.
//
// Message thread only.
class WindowStacking
{
public:
    // Tells the window manager that the dialog's window belongs to the
    // top-level window that holds the other window, so that it keeps the
    // dialog in front of that window and places it with it. Call it before
    // the dialog's window is shown. Does nothing where no window manager
    // runs.
    void keepInFrontOf (juce::ComponentPeer& dialog, juce::ComponentPeer& window);

    // Whether the window shows: it and every window around it are mapped.
    // A host that hides its window (or a window manager that minimises it)
    // unmaps one of them, and the window stops showing with it.
    bool isShown (juce::ComponentPeer& window);

    // Sends the requests that the framework's connection holds to the X
    // server now. The framework sends them when it next handles events or
    // paints, which may take long in a window that does not show: a dialog
    // hidden then would stay on the screen meanwhile. A flush only writes,
    // and so takes nothing off the connection.
    void sendFrameworkRequests();

private:
    OwnXConnection connection;
};
} // namespace vorn
