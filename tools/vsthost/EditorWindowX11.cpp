/*
 * Hosts a VST 2.x plug-in's editor in an X11 window and drives it as a user would. The constructor
 * opens an X connection, creates and maps a window sized from effEditGetRect, waits for MapNotify,
 * then passes the window to effEditOpen. idle() drains the connection's event queue and sends
 * effEditIdle about every 20 ms, and every faked XTest input is followed by a short idle so the
 * editor can react before the next step. With resizeLateFromSecondConnection, size requests go out
 * on a second connection that is flushed only after each dispatch returns. Queries walk the window
 * tree to find the plug-in's child window, override-redirect popups and named transient dialogs,
 * and capture() or saveScreenshot() read the pixels back.
 */
#include "EditorWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{
::Display* asDisplay (void* display) { return static_cast<::Display*> (display); }

// Blocks the calling thread; fractional seconds are allowed, so 0.02 sleeps 20 ms.
void pause (double seconds)
{
    std::this_thread::sleep_for (std::chrono::duration<double> (seconds));
}

// Gap between effEditIdle calls in idle(), so an idle of 0.2 seconds makes roughly ten calls.
constexpr double idleInterval = 0.02;
// Settling time after each faked mouse or key event, spent in idle() so the editor handles the
// event before the next step.
constexpr double mouseStepPause = 0.06;

// Lists a window's direct children in stacking order, bottom first, as XQueryTree returns them; a
// failed query gives an empty list, and the array Xlib allocates is freed once copied.
std::vector<Window> childrenOf (::Display* display, Window parent)
{
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned int numChildren = 0;

    if (XQueryTree (display, parent, &root, &parentOfParent, &children, &numChildren) == 0)
        return {};

    std::vector<Window> result (children, children + numChildren);

    if (children != nullptr)
        XFree (children);

    return result;
}

// The child of the root window that holds the window (the window manager's
// frame around a top-level window), or the window itself.
Window topLevelWindowAround (::Display* display, Window window)
{
    // Climbs parents until the next one is the root, so a window reparented into a frame yields
    // the frame; a failed query stops the climb at the window reached so far.
    for (auto current = window;;)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int numChildren = 0;

        if (XQueryTree (display, current, &root, &parent, &children, &numChildren) == 0)
            return current;

        if (children != nullptr)
            XFree (children);

        if (parent == root || parent == 0)
            return current;

        current = parent;
    }
}

// The keysym is mapped to a keycode of the current keyboard, and the flush sends the event to the
// server at once.
void fakeKey (::Display* display, unsigned long keysym, bool down)
{
    XTestFakeKeyEvent (display, XKeysymToKeycode (display, static_cast<KeySym> (keysym)), down ? True : False, CurrentTime);
    XFlush (display);
}

// Screenshot files go through ImageMagick; the path is quoted for the shell.
std::string quoted (const std::string& text)
{
    // Wraps the text in single quotes and turns each embedded quote into '\'' (close, escaped
    // quote, reopen), so it's.png becomes 'it'\''s.png'.
    std::string result = "'";

    for (auto c : text)
        result += c == '\'' ? std::string ("'\\''") : std::string (1, c);

    return result + "'";
}
} // namespace

EditorWindow::EditorWindow (VstHost& hostToUse, SizeWindowAnswer answer) : host (hostToUse)
{
    display = XOpenDisplay (nullptr);

    if (display == nullptr)
        throw VstHost::Error ("cannot open the X display: is DISPLAY set?");

    if (answer == SizeWindowAnswer::resizeLateFromSecondConnection)
    {
        // A separate connection whose requests stay buffered until dispatchToEditor flushes it, so
        // a resize ordered inside the plug-in's sizeWindow call reaches the server only after that
        // call returns.
        lateDisplay = XOpenDisplay (nullptr);

        if (lateDisplay == nullptr)
        {
            XCloseDisplay (asDisplay (display));
            throw VstHost::Error ("cannot open a second connection to the X display");
        }
    }

    ERect* rect = nullptr;

    // effEditGetRect stores a pointer to the plug-in's own rectangle in rect; a zero answer or a
    // null pointer both count as no editor.
    if (host.dispatch (effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr)
    {
        XCloseDisplay (asDisplay (display));
        throw VstHost::Error ("the plug-in gave no editor size");
    }

    // For example, top 0, left 0, bottom 300 and right 400 give a window 400 wide and 300 high.
    width = rect->right - rect->left;
    height = rect->bottom - rect->top;

    auto* d = asDisplay (display);
    const auto screen = DefaultScreen (d);
    window = XCreateSimpleWindow (d, RootWindow (d, screen), 0, 0, static_cast<unsigned> (width), static_cast<unsigned> (height),
                                  0, BlackPixel (d, screen), BlackPixel (d, screen));
    XStoreName (d, window, "tessaron-host");

    // In the screen's top left corner, so that the window has room to grow
    // on the screen whatever the window manager's placement.
    XSizeHints hints {};
    hints.flags = PPosition;
    XSetWMNormalHints (d, window, &hints);
    // StructureNotify is selected so that the MapNotify awaited below arrives; the plug-in is then
    // handed a window the server has already mapped.
    XSelectInput (d, window, StructureNotifyMask);
    XMapWindow (d, window);

    for (XEvent event;;)
    {
        XNextEvent (d, &event);

        if (event.type == MapNotify)
            break;
    }

    // The plug-in asks for another size when its editor is resized.
    if (answer != SizeWindowAnswer::refuse)
    {
        host.onSizeWindow = [this] (int newWidth, int newHeight)
        {
            // Counts every request, on whichever connection it is carried out, and keeps width and
            // height at the requested size.
            ++sizeRequests;
            width = newWidth;
            height = newHeight;
            const auto w = static_cast<unsigned> (newWidth), h = static_cast<unsigned> (newHeight);

            if (lateDisplay == nullptr)
            {
                XResizeWindow (asDisplay (display), window, w, h);
                XFlush (asDisplay (display));
                return;
            }

            // These wait in the second connection's queue until idle() sends
            // them, after the plug-in's call has returned.
            XResizeWindow (asDisplay (lateDisplay), window, w, h);

            // The child is looked up through the main connection; when the window does not have
            // exactly one child, only the outer window is resized.
            if (const auto pluginWindow = findPluginWindow())
                XResizeWindow (asDisplay (lateDisplay), pluginWindow, w, h);
        };
    }

    // The X window ID goes to the plug-in as the parent pointer, then 0.2 seconds of idle calls
    // and event draining follow.
    dispatchToEditor (effEditOpen, reinterpret_cast<void*> (window));
    idle (0.2);
}

EditorWindow::~EditorWindow()
{
    // The editor closes before its parent window is destroyed, and onSizeWindow is cleared because
    // its lambda captures this.
    host.dispatch (effEditClose);
    host.onSizeWindow = nullptr;

    // A button left down by pressButton is released so the server does not keep button 1 held
    // after the window goes.
    if (buttonHeld)
    {
        XTestFakeButtonEvent (asDisplay (display), 1, False, CurrentTime);
        XFlush (asDisplay (display));
    }

    if (lateDisplay != nullptr)
        XCloseDisplay (asDisplay (lateDisplay));

    auto* d = asDisplay (display);
    XDestroyWindow (d, window);
    XCloseDisplay (d);
}

void EditorWindow::dispatchToEditor (int opcode, void* ptr)
{
    // Flushing the late connection after the plug-in's call returns is what sends any resize
    // queued during that call.
    host.dispatch (opcode, 0, 0, ptr);

    if (lateDisplay != nullptr)
        XFlush (asDisplay (lateDisplay));
}

// Only a single child counts: none or several children give 0.
std::uintptr_t EditorWindow::findPluginWindow() const
{
    const auto children = childrenOf (asDisplay (display), window);
    return children.size() == 1 ? children[0] : 0;
}

// Gives 0 by 0 when there is no single child or its attributes cannot be read.
std::pair<int, int> EditorWindow::pluginWindowSize() const
{
    XWindowAttributes attributes {};
    const auto pluginWindow = findPluginWindow();

    if (pluginWindow == 0 || XGetWindowAttributes (asDisplay (display), pluginWindow, &attributes) == 0)
        return { 0, 0 };

    return { attributes.width, attributes.height };
}

// The host window's size as the server has it now, which can lag behind width and height while a
// late resize is still queued.
std::pair<int, int> EditorWindow::actualSize() const
{
    XWindowAttributes attributes {};
    XGetWindowAttributes (asDisplay (display), window, &attributes);
    return { attributes.width, attributes.height };
}

void EditorWindow::idle (double seconds)
{
    auto* d = asDisplay (display);
    // The do-while makes at least one pass, so idle(0) still drains events and sends one
    // effEditIdle.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);

    do
    {
        // Pending events on the main connection are read and dropped so the queue does not build
        // up between idle calls.
        while (XPending (d) > 0)
        {
            XEvent event;
            XNextEvent (d, &event);
        }

        dispatchToEditor (effEditIdle);
        pause (idleInterval);
    } while (std::chrono::steady_clock::now() < end);
}

EditorWindow::Pixels EditorWindow::capture() const
{
    auto* d = asDisplay (display);
    const auto [w, h] = actualSize();
    Pixels pixels;
    auto* image = XGetImage (d, window, 0, 0, static_cast<unsigned> (w), static_cast<unsigned> (h), AllPlanes, ZPixmap);

    if (image == nullptr)
        throw VstHost::Error ("cannot read the editor window's pixels");

    pixels.width = w;
    pixels.height = h;
    pixels.rgb.resize (static_cast<size_t> (w * h));

    // Rows run top to bottom at index y * w + x, and each pixel is masked to its low 24 bits, so
    // 0xff336699 from a 32-bit visual is stored as 0x336699.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.rgb[static_cast<size_t> (y * w + x)] = static_cast<uint32_t> (XGetPixel (image, x, y) & 0xffffff);

    XDestroyImage (image);
    return pixels;
}

void EditorWindow::saveScreenshot (const std::string& path) const
{
    // XSync makes sure every request sent so far has reached the server before the external
    // command reads the window.
    XSync (asDisplay (display), False);
    const auto command = "import -window " + std::to_string (window) + " " + quoted (path);

    if (std::system (command.c_str()) != 0)
        throw VstHost::Error ("cannot save a screenshot to '" + path + "' (ImageMagick's import failed)");
}

void EditorWindow::moveMouse (int x, int y)
{
    auto* d = asDisplay (display);
    int rootX = 0, rootY = 0;
    Window child = 0;
    // Coordinates relative to the host window are turned into root coordinates, because XTest
    // motion with screen -1 is absolute on the current screen.
    XTranslateCoordinates (d, window, DefaultRootWindow (d), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent (d, -1, rootX, rootY, CurrentTime);
    XFlush (d);
    idle (mouseStepPause);
}

void EditorWindow::pressButton (bool down)
{
    auto* d = asDisplay (display);
    // Always button 1; buttonHeld remembers a press so the destructor can release it.
    XTestFakeButtonEvent (d, 1, down ? True : False, CurrentTime);
    XFlush (d);
    buttonHeld = down;
    idle (mouseStepPause);
}

void EditorWindow::pressKey (unsigned long keysym)
{
    // Press and release each get their own settling pause, unlike tapKey.
    for (const auto down : { true, false })
    {
        fakeKey (asDisplay (display), keysym, down);
        idle (mouseStepPause);
    }
}

void EditorWindow::tapKey (unsigned long keysym)
{
    // Press and release go out back to back with one pause after both, a quicker keystroke than
    // pressKey.
    for (const auto down : { true, false })
        fakeKey (asDisplay (display), keysym, down);

    idle (mouseStepPause);
}

int EditorWindow::countShownPopupWindows() const
{
    return static_cast<int> (shownPopupWindowAreas().size());
}

std::vector<EditorWindow::Area> EditorWindow::shownPopupWindowAreas() const
{
    auto* d = asDisplay (display);
    std::vector<Area> areas;

    // A popup counts when it is a viewable override-redirect direct child of the root; its
    // position is relative to the host window, so one above or left of the editor has negative
    // coordinates.
    for (const auto child : childrenOf (d, DefaultRootWindow (d)))
    {
        XWindowAttributes attributes {};
        int x = 0, y = 0;
        Window unused = 0;

        if (XGetWindowAttributes (d, child, &attributes) != 0 && attributes.map_state == IsViewable && attributes.override_redirect
            && XTranslateCoordinates (d, child, window, 0, 0, &x, &y, &unused) != 0)
            areas.push_back ({ x, y, attributes.width, attributes.height });
    }

    return areas;
}

// The dialog window of that name that shows and belongs to this window, or 0.
std::uintptr_t EditorWindow::findDialogNamed (const std::string& name) const
{
    auto* d = asDisplay (display);
    // Searches the whole tree under the root depth first, so a dialog nested inside a window
    // manager's frame is found as well as one directly under the root.
    std::vector<Window> toVisit = childrenOf (d, DefaultRootWindow (d));

    while (! toVisit.empty())
    {
        const auto candidate = toVisit.back();
        toVisit.pop_back();

        // The name in whatever encoding the window gave it (JUCE gives UTF-8).
        XWindowAttributes attributes {};
        XTextProperty windowName {};
        Window owner = 0;
        const auto shown = XGetWindowAttributes (d, candidate, &attributes) != 0 && attributes.map_state == IsViewable;
        // The property bytes are compared as they are, with nitems as the length, so no terminator
        // is relied on.
        const auto named = XGetWMName (d, candidate, &windowName) != 0 && windowName.value != nullptr
                           && name == std::string (reinterpret_cast<const char*> (windowName.value), windowName.nitems);
        // Only a window whose transient-for hint names this host window counts, which excludes
        // other windows with the same name.
        const auto belongsHere = XGetTransientForHint (d, candidate, &owner) != 0 && owner == window;

        if (windowName.value != nullptr)
            XFree (windowName.value);

        if (shown && named && belongsHere)
            return candidate;

        // Children of every candidate are searched, including those of windows that did not match.
        for (const auto child : childrenOf (d, candidate))
            toVisit.push_back (child);
    }

    return 0;
}

bool EditorWindow::showsDialogNamed (const std::string& name) const
{
    return findDialogNamed (name) != 0;
}

bool EditorWindow::showsDialogInFront (const std::string& name) const
{
    auto* d = asDisplay (display);
    const auto dialog = findDialogNamed (name);

    if (dialog == 0)
        return false;

    // The root's children come from the bottom of the stack to its top.
    const auto stack = childrenOf (d, DefaultRootWindow (d));
    // Index of the frame around a window in the root's stacking list; a frame not in the list gets
    // the list's size, which ranks above every listed one.
    const auto placeOf = [&] (Window w)
    {
        const auto topLevel = topLevelWindowAround (d, w);
        return std::find (stack.begin(), stack.end(), topLevel) - stack.begin();
    };

    // For example, with the stack desktop, editor frame, dialog frame, the dialog's place 2 is
    // above the editor's 1, so it is in front.
    return placeOf (dialog) > placeOf (window);
}

bool EditorWindow::isViewable() const
{
    XWindowAttributes attributes {};
    return XGetWindowAttributes (asDisplay (display), window, &attributes) != 0 && attributes.map_state == IsViewable;
}

void EditorWindow::hide()
{
    auto* d = asDisplay (display);
    // XWithdrawWindow unmaps and informs the window manager; the loop then polls up to 100 times
    // with 0.05 seconds of idle each, about five seconds, until the window stops being viewable.
    XWithdrawWindow (d, window, DefaultScreen (d));
    XFlush (d);

    for (int wait = 0; wait < 100 && isViewable(); ++wait)
        idle (0.05);
}

void EditorWindow::show()
{
    auto* d = asDisplay (display);
    XMapWindow (d, window);
    XFlush (d);

    // The same bounded wait as hide(), until the window is viewable again.
    for (int wait = 0; wait < 100 && ! isViewable(); ++wait)
        idle (0.05);
}
