#pragma once

#include "vorn/kit/OwnXConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Finds the whole window that the user sees around a window that a host
// holds inside windows of its own. On Linux that is the outermost X window
// around it, the one whose parent is the screen's root: the host's top-level
// window with its toolbars, inside the window manager's frame where the
// window manager puts one. A window manager that draws its title bar and
// borders without a frame window of its own tells their widths in the
// top-level window's _NET_FRAME_EXTENTS, which are added.
//
// The X server is asked through a connection of this object's own
// (vorn::OwnXConnection tells why).
//
// Where nothing can be asked (another window system, no X server), nothing
// is found. Message thread only.
class HostWindowFrame
{
public:
    // The area of the whole window around the native window of this
    // component, in the screen's coordinates, once that window is shown;
    // nothing while it is not, or where it cannot be known.
    std::optional<juce::Rectangle<int>> findWholeWindowArea (const juce::Component& componentOnDesktop);

    // Whether whole windows can be found here at all.
    bool canFindWholeWindows() const { return connection.get() != nullptr; }

private:
    vorn::OwnXConnection connection;
};
