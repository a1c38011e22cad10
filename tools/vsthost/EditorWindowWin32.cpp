/*
 * Shows a plug-in's editor in a Win32 top-level window whose inside is sized to the editor's
 * effEditGetRect size and handed to the plug-in through effEditOpen. idle() pumps the thread's
 * message queue, sends effEditIdle and reads the editor's size again, resizing the window whenever
 * that size changed, so the window follows the editor by polling. Mouse actions go through
 * SendInput in absolute screen units, and each is followed by a short idle so the plug-in sees it.
 * capture() copies the window's inside through GDI. Every X11-only feature throws VstHost::Error.
 */
#include "EditorWindow.h"

#include "WindowsApi.h"

#include <algorithm>

namespace
{
const wchar_t* const windowClassName = L"TessaronHostEditorWindow";
// There is no thick frame or maximize box, so the user cannot resize it; AdjustWindowRect gets the
// same style, so the frame it adds matches the real one.
constexpr DWORD windowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD idleIntervalMilliseconds = 20;
constexpr double mouseStepPause = 0.06;

HWND asWindow (std::uintptr_t window) { return reinterpret_cast<HWND> (window); }

LRESULT CALLBACK windowProcedure (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW (window, message, wParam, lParam);
}

// The editor's size as the plug-in reports it, or none.
bool readEditorSize (const VstHost& host, int& width, int& height)
{
    ERect* rect = nullptr;

    // A zero return, a null rect, or a rectangle with no width or no height counts as no size, so
    // width and height are written only when both are positive.
    if (host.dispatch (effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr
        || rect->right <= rect->left || rect->bottom <= rect->top)
        return false;

    width = rect->right - rect->left;
    height = rect->bottom - rect->top;
    return true;
}

// Sizes the window so that its inside holds the editor.
void fitWindowToEditor (HWND window, int width, int height)
{
    RECT bounds { 0, 0, width, height };
    // The client rectangle grows by the caption and borders, and SetWindowPos applies that outer
    // size without moving, reordering or activating the window.
    AdjustWindowRect (&bounds, windowStyle, FALSE);
    SetWindowPos (window, nullptr, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND createHostWindow (const std::string& title, int width, int height)
{
    WNDCLASSW windowClass {};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = GetModuleHandleW (nullptr);
    windowClass.hCursor = LoadCursor (nullptr, IDC_ARROW);
    windowClass.lpszClassName = windowClassName;
    // The result is not checked: for a second window the class already exists, this call fails,
    // and CreateWindowW uses the first registration.
    RegisterClassW (&windowClass);

    const std::wstring wideTitle (title.begin(), title.end());
    // The window is made at 100x100 and then resized, because only the inside size is known and
    // the outer size depends on the frame.
    auto* window = CreateWindowW (windowClassName, wideTitle.c_str(), windowStyle, 0, 0, 100, 100, nullptr, nullptr, windowClass.hInstance, nullptr);

    if (window == nullptr)
        throw VstHost::Error ("cannot create the editor window: Windows error " + std::to_string (GetLastError()));

    fitWindowToEditor (window, width, height);
    return window;
}

void dispatchWindowMessages()
{
    MSG message;

    while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage (&message);
        DispatchMessageW (&message);
    }
}

void sendMouseInput (DWORD flags, LONG x = 0, LONG y = 0)
{
    INPUT input {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.dx = x;
    input.mi.dy = y;
    SendInput (1, &input, sizeof (input));
}
} // namespace

// The Win32 window always refuses audioMasterSizeWindow and follows the
// editor's size in idle() instead.
EditorWindow::EditorWindow (VstHost& hostToUse, SizeWindowAnswer) : host (hostToUse)
{
    int editorWidth = 0, editorHeight = 0;

    // Both checks run before any window exists, so a throw here leaves nothing to destroy, and the
    // destructor does not run.
    if ((host.effect().flags & effFlagsHasEditor) == 0 || ! readEditorSize (host, editorWidth, editorHeight))
        throw VstHost::Error ("the plug-in gave no editor size");

    width = editorWidth;
    height = editorHeight;

    // The window takes the plug-in's name, so that it can be found from
    // outside (wine makes it an X11 window of that name).
    auto* created = createHostWindow (host.effectName(), editorWidth, editorHeight);
    window = reinterpret_cast<std::uintptr_t> (created);
    ShowWindow (created, SW_SHOWNORMAL);
    UpdateWindow (created);
    // Creation and show messages are handled before effEditOpen, so the plug-in attaches to a
    // window that already has its final inside size.
    dispatchWindowMessages();

    host.dispatch (effEditOpen, 0, 0, created);
    // The constructor returns only after a first 0.2 s of idling, which gives the editor time to
    // paint and to report a different size.
    idle (0.2);
}

EditorWindow::~EditorWindow()
{
    // effEditClose goes first, while the parent window still exists; a button that holdDrag left
    // down is released before the window is destroyed.
    host.dispatch (effEditClose);

    if (buttonHeld)
        sendMouseInput (MOUSEEVENTF_LEFTUP);

    DestroyWindow (asWindow (window));
    dispatchWindowMessages();
}

std::pair<int, int> EditorWindow::actualSize() const
{
    RECT inside {};
    GetClientRect (asWindow (window), &inside);
    return { inside.right - inside.left, inside.bottom - inside.top };
}

std::pair<int, int> EditorWindow::pluginWindowSize() const
{
    RECT inside {};
    // GW_CHILD gives the first child window; with none, GetClientRect fails, and the
    // zero-initialised rectangle yields {0, 0}.
    GetClientRect (GetWindow (asWindow (window), GW_CHILD), &inside);
    return { inside.right - inside.left, inside.bottom - inside.top };
}

void EditorWindow::idle (double seconds)
{
    // The loop runs at least once, so idle(0) still pumps messages and sends one effEditIdle; with
    // 20 ms sleeps, idle(0.2) makes about ten rounds.
    const auto end = GetTickCount64() + static_cast<ULONGLONG> (seconds * 1000.0);

    do
    {
        dispatchWindowMessages();
        host.dispatch (effEditIdle);

        // The editor may have changed its size (another scale).
        int newWidth = 0, newHeight = 0;

        if (readEditorSize (host, newWidth, newHeight) && (newWidth != width || newHeight != height))
        {
            width = newWidth;
            height = newHeight;
            fitWindowToEditor (asWindow (window), newWidth, newHeight);
        }

        Sleep (idleIntervalMilliseconds);
    } while (GetTickCount64() < end);
}

EditorWindow::Pixels EditorWindow::capture() const
{
    const auto [w, h] = actualSize();
    Pixels pixels;
    pixels.width = w;
    pixels.height = h;
    pixels.rgb.resize (static_cast<size_t> (w * h));

    // A top-down 32-bit bitmap (0x00RRGGBB) that the window's inside is copied to.
    BITMAPINFO format {};
    format.bmiHeader.biSize = sizeof (format.bmiHeader);
    format.bmiHeader.biWidth = w;
    format.bmiHeader.biHeight = -h;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;

    auto* windowContext = GetDC (asWindow (window));
    auto* memoryContext = CreateCompatibleDC (windowContext);
    auto* bitmap = CreateCompatibleBitmap (windowContext, w, h);
    auto* previous = SelectObject (memoryContext, bitmap);
    const auto copied = BitBlt (memoryContext, 0, 0, w, h, windowContext, 0, 0, SRCCOPY) != 0;
    // The bitmap is deselected before GetDIBits, which reads from a bitmap that is not selected
    // into any device context; the call must return all h lines.
    SelectObject (memoryContext, previous);
    const auto read = copied && GetDIBits (memoryContext, bitmap, 0, static_cast<UINT> (h), pixels.rgb.data(), &format, DIB_RGB_COLORS) == h;
    DeleteObject (bitmap);
    DeleteDC (memoryContext);
    ReleaseDC (asWindow (window), windowContext);

    if (! read)
        throw VstHost::Error ("cannot read the editor window's pixels");

    // The unused top byte of each 32-bit pixel is cleared, so pixels compare as 0xRRGGBB.
    for (auto& pixel : pixels.rgb)
        pixel &= 0xffffff;

    return pixels;
}

void EditorWindow::saveScreenshot (const std::string& path) const
{
    throw VstHost::Error ("cannot save a screenshot to '" + path
                          + "': the Windows host saves none; take it from outside (ImageMagick's import under wine)");
}

void EditorWindow::moveMouse (int x, int y)
{
    // SendInput places the pointer in units of 1/65535 of the primary screen.
    POINT onScreen { x, y };
    ClientToScreen (asWindow (window), &onScreen);
    // Dividing by the size minus one maps the last pixel to 65535, and max keeps the divisor at
    // least 1; on a 1920-wide screen, x 959 maps to MulDiv(959, 65535, 1919) = 32750.
    const auto screenWidth = std::max (GetSystemMetrics (SM_CXSCREEN) - 1, 1);
    const auto screenHeight = std::max (GetSystemMetrics (SM_CYSCREEN) - 1, 1);
    sendMouseInput (MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, MulDiv (onScreen.x, 65535, screenWidth), MulDiv (onScreen.y, 65535, screenHeight));
    idle (mouseStepPause);
}

void EditorWindow::pressButton (bool down)
{
    sendMouseInput (down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    // The destructor reads this flag to release a button that is still held.
    buttonHeld = down;
    idle (mouseStepPause);
}

void EditorWindow::pressKey (unsigned long)
{
    throw VstHost::Error ("key presses are sent only by the Linux host");
}

void EditorWindow::tapKey (unsigned long keysym)
{
    pressKey (keysym);
}

int EditorWindow::countShownPopupWindows() const
{
    throw VstHost::Error ("pop-up windows are counted only by the Linux host");
}

std::vector<EditorWindow::Area> EditorWindow::shownPopupWindowAreas() const
{
    throw VstHost::Error ("pop-up windows are looked for only by the Linux host");
}

bool EditorWindow::showsDialogNamed (const std::string&) const
{
    throw VstHost::Error ("dialogs are looked for only by the Linux host");
}

bool EditorWindow::showsDialogInFront (const std::string&) const
{
    throw VstHost::Error ("dialogs are looked for only by the Linux host");
}

void EditorWindow::hide()
{
    ShowWindow (asWindow (window), SW_HIDE);
    idle (0.1);
}

void EditorWindow::show()
{
    ShowWindow (asWindow (window), SW_SHOW);
    idle (0.1);
}
