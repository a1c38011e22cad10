#include "EditorWindow.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace
{
const wchar_t* const windowClassName = L"TessaronHostEditorWindow";
constexpr DWORD windowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

LRESULT CALLBACK windowProcedure (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW (window, message, wParam, lParam);
}

// The editor's size as the plug-in reports it, or none yet.
bool readEditorSize (const VstHost& host, int& width, int& height)
{
    ERect* rect = nullptr;
    host.dispatch (effEditGetRect, 0, 0, &rect);

    if (rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top)
        return false;

    width = rect->right - rect->left;
    height = rect->bottom - rect->top;
    return true;
}

// Sizes the window so that its client area holds the editor.
void fitWindowToEditor (HWND window, int width, int height)
{
    RECT bounds { 0, 0, width, height };
    AdjustWindowRect (&bounds, windowStyle, FALSE);
    SetWindowPos (window, nullptr, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top,
                  SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND createHostWindow (const std::string& title)
{
    WNDCLASSW windowClass {};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = GetModuleHandleW (nullptr);
    windowClass.hCursor = LoadCursor (nullptr, IDC_ARROW);
    windowClass.lpszClassName = windowClassName;
    RegisterClassW (&windowClass);

    const std::wstring wideTitle (title.begin(), title.end());
    auto* window = CreateWindowW (windowClassName, wideTitle.c_str(), windowStyle, 40, 40, 400, 300,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);

    if (window == nullptr)
        throw VstHost::Error ("cannot create the editor window: Windows error " + std::to_string (GetLastError()));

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
} // namespace

void showEditor (VstHost& host, int milliseconds, const std::function<void (int, int)>& onOpen)
{
    if ((host.effect().flags & effFlagsHasEditor) == 0)
        throw VstHost::Error ("the plug-in reports no editor");

    auto* window = createHostWindow (host.effectName());
    host.dispatch (effEditOpen, 0, 0, window);

    int width = 0, height = 0;

    if (! readEditorSize (host, width, height))
    {
        host.dispatch (effEditClose);
        DestroyWindow (window);
        throw VstHost::Error ("the plug-in opened its editor without a size");
    }

    fitWindowToEditor (window, width, height);
    ShowWindow (window, SW_SHOWNORMAL);
    UpdateWindow (window);
    dispatchWindowMessages();
    onOpen (width, height);

    for (const auto end = GetTickCount64() + static_cast<ULONGLONG> (milliseconds); GetTickCount64() < end;)
    {
        dispatchWindowMessages();
        host.dispatch (effEditIdle);

        // The editor may have changed its size (a different scale).
        int newWidth = 0, newHeight = 0;

        if (readEditorSize (host, newWidth, newHeight) && (newWidth != width || newHeight != height))
        {
            width = newWidth;
            height = newHeight;
            fitWindowToEditor (window, width, height);
        }

        Sleep (10);
    }

    host.dispatch (effEditClose);
    DestroyWindow (window);
    dispatchWindowMessages();
}

#else

void showEditor (VstHost& host, int, const std::function<void (int, int)>&)
{
    if ((host.effect().flags & effFlagsHasEditor) == 0)
        throw VstHost::Error ("the plug-in reports no editor");

    throw VstHost::Error ("this build of the host has no editor window; the Windows build opens one");
}

#endif
