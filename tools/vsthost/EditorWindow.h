#pragma once

#include "VstHost.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// Opens a plug-in's editor as a Linux VST 2.x host does: asks for its size
// (effEditGetRect), makes an X11 top-level window of that size, hands its id
// to the plug-in (effEditOpen), calls effEditIdle while it waits, and closes
// the editor (effEditClose) when destroyed. It can read the window's pixels,
// save a screenshot and send mouse clicks and drags through the XTEST
// extension. Needs an X server with a window manager ($DISPLAY).
class EditorWindow
{
public:
    struct Pixels
    {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> rgb; // 0xRRGGBB, row by row

        uint32_t at (int x, int y) const { return rgb[static_cast<size_t> (y * width + x)]; }
    };

    explicit EditorWindow (VstHost& host);
    ~EditorWindow();

    EditorWindow (const EditorWindow&) = delete;
    EditorWindow& operator= (const EditorWindow&) = delete;

    // The size the plug-in asked for through effEditGetRect, or later through
    // audioMasterSizeWindow.
    int requestedWidth() const { return width; }
    int requestedHeight() const { return height; }

    // The window's size as the X server has it now.
    std::pair<int, int> actualSize() const;

    // Waits, calling effEditIdle every 20 ms and answering the window's events.
    void idle (double seconds);

    Pixels capture() const;
    void saveScreenshot (const std::string& path) const;

    // Mouse actions at window coordinates, with short pauses between the
    // steps so that the plug-in's message thread sees each of them.
    void click (int x, int y);
    void drag (int fromX, int fromY, int toX, int toY);

    // Presses and releases a key (an X keysym, such as XK_Down) where the
    // keyboard focus is.
    void pressKey (unsigned long keysym);

    unsigned long windowId() const { return window; }

private:
    void moveMouse (int x, int y);
    void pressButton (bool down);

    VstHost& host;
    void* display = nullptr; // ::Display*
    unsigned long window = 0;
    // Written by the plug-in's message thread when it asks for a new size.
    std::atomic<int> width { 0 };
    std::atomic<int> height { 0 };
};
