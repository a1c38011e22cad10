#pragma once

#include "VstHost.h"

#include <atomic>

#include <cstdint>
#include <string>
#include <vector>

// Opens a plug-in's editor in a top-level window of the host, as a VST 2.x
// host does: asks for its size (effEditGetRect), makes a window of that
// size, hands it to the plug-in (effEditOpen), calls effEditIdle while it
// waits, and closes the editor (effEditClose) when destroyed. It can read the
// window's pixels and send mouse clicks and drags.
//
// On Linux (EditorWindowX11.cpp) the window is an X11 one: it needs an X
// server with a window manager ($DISPLAY), mouse input goes through the XTEST
// extension, and screenshots through ImageMagick's import. On Windows
// (EditorWindowWin32.cpp) it is a Win32 window, with input through SendInput
// and pixels through GDI; it saves no screenshots (under wine, import takes
// them from outside: the window is an X11 window there too).
class EditorWindow
{
public:
    // How the host answers the plug-in's audioMasterSizeWindow.
    enum class SizeWindowAnswer
    {
        // Resizes its window at once and says yes.
        resizeAtOnce,
        // Says yes and resizes, as Ardour does, its window and the plug-in's
        // own window from a second X connection whose requests reach the X
        // server only after the plug-in's call has returned (X11 only; the
        // Win32 window refuses).
        resizeLateFromSecondConnection,
        // Says no ("sizeWindow" is not among its abilities): the plug-in
        // resizes its own window.
        refuse
    };

    struct Pixels
    {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> rgb; // 0xRRGGBB, row by row

        uint32_t at (int x, int y) const { return rgb[static_cast<size_t> (y * width + x)]; }
    };

    explicit EditorWindow (VstHost& host, SizeWindowAnswer answer = SizeWindowAnswer::resizeAtOnce);
    ~EditorWindow();

    EditorWindow (const EditorWindow&) = delete;
    EditorWindow& operator= (const EditorWindow&) = delete;

    // The size the plug-in asked for through effEditGetRect.
    int requestedWidth() const { return width; }
    int requestedHeight() const { return height; }

    // How often the plug-in has asked for another size (audioMasterSizeWindow).
    int countSizeRequests() const { return sizeRequests; }

    // The size of the window's inside as the window system has it now.
    std::pair<int, int> actualSize() const;

    // The size of the window that the plug-in made inside the host's window,
    // as the window system has it now.
    std::pair<int, int> pluginWindowSize() const;

    // Waits, calling effEditIdle every 20 ms and answering the window's events.
    void idle (double seconds);

    Pixels capture() const;
    void saveScreenshot (const std::string& path) const;

    // Mouse actions at window coordinates, with short pauses between the
    // steps so that the plug-in's message thread sees each of them.
    void click (int x, int y);
    void drag (int fromX, int fromY, int toX, int toY);
    // The same drag without letting go: the button stays down until the next
    // click or drag, or until the window has closed (as when the host closes
    // it under the user's hand).
    void holdDrag (int fromX, int fromY, int toX, int toY);
    // Moves the pointer there, also outside the window.
    void movePointer (int x, int y) { moveMouse (x, y); }

    // Presses and releases a key (an X keysym, such as XK_Down) where the
    // keyboard focus is; X11 only.
    void pressKey (unsigned long keysym);
    // The same as a quick tap: the release reaches the X server together
    // with the press, before the plug-in has acted on it; X11 only.
    void tapKey (unsigned long keysym);

    // How many pop-up windows the screen shows (top-level windows that the
    // window manager leaves alone, such as the plug-in's menus); X11 only.
    int countShownPopupWindows() const;

    // Where those pop-up windows show, in this window's coordinates (which
    // click() takes); X11 only.
    struct Area
    {
        int x, y, width, height;
    };

    std::vector<Area> shownPopupWindowAreas() const;

    // Whether a window of that name shows that belongs to this window (its
    // WM_TRANSIENT_FOR is this window), as the plug-in's dialogs do; X11
    // only.
    bool showsDialogNamed (const std::string& name) const;

    // Whether a dialog of that name shows (as showsDialogNamed) and lies in
    // front of this window: the top-level window around it (the window
    // manager's frame) is stacked above this window's; X11 only.
    bool showsDialogInFront (const std::string& name) const;

    // Unmaps this window and waits until it no longer shows, without closing
    // the editor (no effEditClose), as hosts do that only hide their window
    // when the user closes it; then shows it again.
    void hide();
    void show();

    // Sends effEditClose now and leaves this window open, as hosts do that
    // close the plug-in's editor before their own window.
    void closePluginEditor() { dispatchToEditor (effEditClose); }

    // The X11 window id, or the Win32 window handle.
    std::uintptr_t windowId() const { return window; }

private:
    void moveMouse (int x, int y);
    // Sends an editor request to the plug-in, then whatever the host held
    // back while the plug-in handled it.
    void dispatchToEditor (int opcode, void* ptr = nullptr);
    // The only child of the host's window: the plug-in's own window, or 0.
    std::uintptr_t findPluginWindow() const;
    std::uintptr_t findDialogNamed (const std::string& name) const;
    bool isViewable() const;
    void pressButton (bool down);

    VstHost& host;
    void* display = nullptr; // ::Display* (X11 only)
    // The second connection of resizeLateFromSecondConnection, or none.
    void* lateDisplay = nullptr; // ::Display* (X11 only)
    std::uintptr_t window = 0;
    // Written by the plug-in's message thread when it asks for a new size.
    std::atomic<int> width { 0 };
    std::atomic<int> height { 0 };
    std::atomic<int> sizeRequests { 0 };
    bool buttonHeld = false;
};
