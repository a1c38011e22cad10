// The framework's X11 declarations (X11Symbols, the X headers) come with its
// GUI module only when asked for before the module is first included.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "editor/HostWindowFrame.h"

#if JUCE_LINUX || JUCE_BSD

namespace
{
::Display* asDisplay (void* display) { return static_cast<::Display*> (display); }

// Windows nest only so deep in any host; a deeper chain is not followed.
constexpr int deepestNesting = 64;

// A title bar or border wider than this is no window manager's.
constexpr long widestDecoration = 4096;

bool isViewable (::Display* display, ::Window window)
{
    ::XWindowAttributes attributes {};
    return juce::X11Symbols::getInstance()->xGetWindowAttributes (display, window, &attributes) != 0
           && attributes.map_state == IsViewable;
}

// The window around this one whose parent is the root, or 0.
::Window findOutermostWindow (::Display* display, ::Window window)
{
    auto* x = juce::X11Symbols::getInstance();

    for (int depth = 0; depth < deepestNesting; ++depth)
    {
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int numChildren = 0;

        if (x->xQueryTree (display, window, &root, &parent, &children, &numChildren) == 0)
            return 0;

        if (children != nullptr)
            x->xFree (children);

        if (parent == root || parent == 0)
            return window;

        window = parent;
    }

    return 0;
}

// The window's area with its border, in its parent's coordinates.
std::optional<juce::Rectangle<int>> outerAreaOf (::Display* display, ::Window window)
{
    ::Window root = 0;
    int left = 0, top = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;

    if (juce::X11Symbols::getInstance()->xGetGeometry (display, window, &root, &left, &top, &width, &height, &border, &depth) == 0)
        return {};

    return juce::Rectangle<int> (left, top, (int) (width + 2 * border), (int) (height + 2 * border));
}

// The decoration that the window manager draws around a window of the root
// without a frame window: left, right, top and bottom widths.
juce::BorderSize<int> frameExtentsOf (::Display* display, ::Window window)
{
    auto* x = juce::X11Symbols::getInstance();
    const auto extentsAtom = x->xInternAtom (display, "_NET_FRAME_EXTENTS", True);

    if (extentsAtom == None)
        return {};

    ::Atom type = None;
    int format = 0;
    unsigned long count = 0, bytesLeft = 0;
    unsigned char* data = nullptr;

    if (x->xGetWindowProperty (display, window, extentsAtom, 0, 4, False, XA_CARDINAL, &type, &format, &count, &bytesLeft, &data) != Success)
        return {};

    juce::BorderSize<int> extents;

    if (data != nullptr && type == XA_CARDINAL && format == 32 && count == 4)
    {
        // Format 32 comes as longs, whatever their width.
        const auto* values = reinterpret_cast<const long*> (data);
        const auto width = [] (long value)
        { return (int) juce::jlimit (0L, widestDecoration, value); };
        extents = { width (values[2]), width (values[0]), width (values[3]), width (values[1]) };
    }

    if (data != nullptr)
        x->xFree (data);

    return extents;
}
} // namespace

std::optional<juce::Rectangle<int>> HostWindowFrame::findWholeWindowArea (const juce::Component& componentOnDesktop)
{
    auto* peer = componentOnDesktop.getPeer();

    if (connection.get() == nullptr || peer == nullptr)
        return {};

    auto* d = asDisplay (connection.get());
    const auto window = (::Window) peer->getNativeHandle();

    if (! isViewable (d, window))
        return {};

    const auto outermost = findOutermostWindow (d, window);

    if (outermost == 0)
        return {};

    const auto area = outerAreaOf (d, outermost);

    if (! area)
        return {};

    return frameExtentsOf (d, outermost).addedTo (*area);
}

#else

std::optional<juce::Rectangle<int>> HostWindowFrame::findWholeWindowArea (const juce::Component&) { return {}; }

#endif
