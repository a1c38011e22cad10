// The X11 declarations of the framework are needed here alone: its display
// connection and the Xlib functions that it loads when it starts.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "vorn/kit/dialogs/WindowStacking.h"

namespace vorn
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
    ::Window windowOf (juce::ComponentPeer& peer)
    {
        return (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();
    }

    // A window that the window manager manages carries WM_STATE.
    bool isManagedWindow (::Display* display, ::Window window, ::Atom wmState)
    {
        const juce::XWindowSystemUtilities::GetXProperty property (display, window, wmState, 0, 2, false, wmState);
        return property.success && property.numItems > 0;
    }

    // The top-level window that the window manager manages around the
    // window: the window itself or the first window above it with WM_STATE.
    ::Window findManagedWindowAround (::Display* display, ::Window window)
    {
        auto* x11 = juce::X11Symbols::getInstance();
        const auto wmState = x11->xInternAtom (display, "WM_STATE", True);

        if (wmState == None)
            return 0;

        for (auto current = window; current != 0;)
        {
            if (isManagedWindow (display, current, wmState))
                return current;

            ::Window root = 0, parent = 0;
            ::Window* children = nullptr;
            unsigned int numChildren = 0;

            if (x11->xQueryTree (display, current, &root, &parent, &children, &numChildren) == 0)
                return 0;

            if (children != nullptr)
                x11->xFree (children);

            current = parent == root ? 0 : parent;
        }

        return 0;
    }
} // namespace

void keepInFrontOf (juce::ComponentPeer& dialog, juce::ComponentPeer& window)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (display == nullptr || windowOf (dialog) == 0 || windowOf (window) == 0)
        return;

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto topLevel = findManagedWindowAround (display, windowOf (window));

    if (topLevel == 0)
        return;

    // WM_TRANSIENT_FOR, as XSetTransientForHint sets it.
    auto* x11 = juce::X11Symbols::getInstance();
    x11->xChangeProperty (display, windowOf (dialog), XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*> (&topLevel), 1);
}
#else
void keepInFrontOf (juce::ComponentPeer&, juce::ComponentPeer&) {}
#endif
} // namespace vorn
