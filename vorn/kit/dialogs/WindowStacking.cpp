// The X11 declarations of the framework are needed here alone: its display
// connection and the Xlib functions that it loads when it starts.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "vorn/kit/dialogs/WindowStacking.h"

namespace vorn
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
    ::Display* asDisplay (void* display) { return static_cast<::Display*> (display); }

    ::Window windowOf (juce::ComponentPeer& peer)
    {
        return (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();
    }

    // A window that the window manager manages carries WM_STATE.
    bool isManagedWindow (::Display* display, ::Window window, ::Atom wmState)
    {
        // Reads at most two items of the WM_STATE property, typed WM_STATE itself, without
        // deleting it; a window that lacks the property gives no items and so counts as unmanaged.
        const juce::XWindowSystemUtilities::GetXProperty property (display, window, wmState, 0, 2, false, wmState);
        return property.success && property.numItems > 0;
    }

    // The top-level window that the window manager manages around the
    // window: the window itself or the first window above it with WM_STATE.
    ::Window findManagedWindowAround (::Display* display, ::Window window)
    {
        auto* x11 = juce::X11Symbols::getInstance();
        // With only-if-exists set, the atom is None when no client has made WM_STATE, which is
        // where no window manager runs, and the search then gives 0.
        const auto wmState = x11->xInternAtom (display, "WM_STATE", True);

        if (wmState == None)
            return 0;

        // Walks up from the window through its parents until one carries WM_STATE; a parent that
        // is the root window ends the walk with 0.
        for (auto current = window; current != 0;)
        {
            if (isManagedWindow (display, current, wmState))
                return current;

            ::Window root = 0, parent = 0;
            ::Window* children = nullptr;
            unsigned int numChildren = 0;

            // A failed query, as for a window that is already gone, ends the search with 0.
            if (x11->xQueryTree (display, current, &root, &parent, &children, &numChildren) == 0)
                return 0;

            // The query hands back a list of children that the caller must free; only the parent
            // is needed here.
            if (children != nullptr)
                x11->xFree (children);

            current = parent == root ? 0 : parent;
        }

        return 0;
    }
} // namespace

void WindowStacking::keepInFrontOf (juce::ComponentPeer& dialog, juce::ComponentPeer& window)
{
    auto* frameworkDisplay = juce::XWindowSystem::getInstance()->getDisplay();

    // Without its own connection, the framework's display, or an X window behind either peer, the
    // window manager is told nothing.
    if (connection.get() == nullptr || frameworkDisplay == nullptr || windowOf (dialog) == 0 || windowOf (window) == 0)
        return;

    // The search waits for replies, so it runs on this object's own connection and not the
    // framework's.
    const auto topLevel = findManagedWindowAround (asDisplay (connection.get()), windowOf (window));

    if (topLevel == 0)
        return;

    // WM_TRANSIENT_FOR, as XSetTransientForHint sets it.
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    // One 32-bit item of type WINDOW, replacing any earlier owner.
    juce::X11Symbols::getInstance()->xChangeProperty (frameworkDisplay, windowOf (dialog), XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace,
                                                      reinterpret_cast<const unsigned char*> (&topLevel), 1);
}

bool WindowStacking::isShown (juce::ComponentPeer& window)
{
    // A window that cannot be asked about counts as shown, so the dialog is never hidden for want
    // of an answer.
    if (connection.get() == nullptr || windowOf (window) == 0)
        return true;

    XWindowAttributes attributes {};

    if (juce::X11Symbols::getInstance()->xGetWindowAttributes (asDisplay (connection.get()), windowOf (window), &attributes) == 0)
        return true;

    // IsViewable needs the window and every window around it mapped; a mapped window under an
    // unmapped one gives IsUnviewable.
    return attributes.map_state == IsViewable;
}

void WindowStacking::sendFrameworkRequests()
{
    // Where the framework has not made its window system yet, it holds no requests to send.
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* frameworkDisplay = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (frameworkDisplay == nullptr)
        return;

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::X11Symbols::getInstance()->xFlush (frameworkDisplay);
}
#else
// Here the window manager is told nothing and every window counts as shown.
void WindowStacking::keepInFrontOf (juce::ComponentPeer&, juce::ComponentPeer&) {}

bool WindowStacking::isShown (juce::ComponentPeer&) { return true; }

void WindowStacking::sendFrameworkRequests() {}
#endif
} // namespace vorn
