#include "EditorWindow.h"

// The mouse actions, the same on every window system: each step through
// moveMouse and pressButton, which EditorWindowX11.cpp and
// EditorWindowWin32.cpp implement.

void EditorWindow::click (int x, int y)
{
    moveMouse (x, y);
    pressButton (true);
    pressButton (false);
}

void EditorWindow::drag (int fromX, int fromY, int toX, int toY)
{
    holdDrag (fromX, fromY, toX, toY);
    pressButton (false);
}

void EditorWindow::holdDrag (int fromX, int fromY, int toX, int toY)
{
    constexpr int steps = 8;

    moveMouse (fromX, fromY);
    pressButton (true);

    for (int step = 1; step <= steps; ++step)
        moveMouse (fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps);
}
