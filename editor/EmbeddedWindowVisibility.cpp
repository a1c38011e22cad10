// The framework's X11 declarations (X11Symbols, the X headers) come with its
// GUI module only when asked for before the module is first included.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "editor/EmbeddedWindowVisibility.h"

#if JUCE_LINUX || JUCE_BSD

#include <optional>

namespace
{
::Display* asDisplay (void* display) { return static_cast<::Display*> (display); }

struct WindowGeometry
{
    // The inside of the window, in its parent's coordinates.
    juce::Rectangle<int> area;
    ::Window parent = 0;
    ::Window root = 0;
};

std::optional<WindowGeometry> geometryOf (::Display* display, ::Window window)
{
    auto* x = juce::X11Symbols::getInstance();
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int numChildren = 0;

    if (x->xQueryTree (display, window, &root, &parent, &children, &numChildren) == 0)
        return {};

    if (children != nullptr)
        x->xFree (children);

    int left = 0, top = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;

    if (x->xGetGeometry (display, window, &root, &left, &top, &width, &height, &border, &depth) == 0)
        return {};

    // The position is that of the border's outer corner.
    return WindowGeometry { { left + (int) border, top + (int) border, (int) width, (int) height }, parent, root };
}
} // namespace

bool EmbeddedWindowVisibility::isShownWhole (const juce::Component& componentOnDesktop)
{
    auto* peer = componentOnDesktop.getPeer();

    if (connection.get() == nullptr || peer == nullptr)
        return true;

    auto window = (::Window) peer->getNativeHandle();
    const auto own = geometryOf (asDisplay (connection.get()), window);

    if (! own)
        return true;

    // The window's inside, carried up through its ancestors' coordinates and
    // cut to each of them in turn.
    auto shown = own->area;
    auto geometry = *own;

    while (geometry.parent != 0 && geometry.parent != geometry.root)
    {
        const auto parent = geometryOf (asDisplay (connection.get()), geometry.parent);

        if (! parent)
            return true;

        shown = shown.getIntersection (parent->area.withZeroOrigin()) + parent->area.getPosition();
        geometry = *parent;
    }

    return shown.getWidth() == own->area.getWidth() && shown.getHeight() == own->area.getHeight();
}

#else

bool EmbeddedWindowVisibility::isShownWhole (const juce::Component&) { return true; }

#endif
