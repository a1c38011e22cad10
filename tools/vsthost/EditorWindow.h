#pragma once

#include "VstHost.h"

#include <functional>

// Opens the plug-in's editor in a top-level window of the host, as a
// digital audio workstation would: the window takes the size the editor
// asks for, its messages are dispatched and the editor is given idle time
// until the time is up, then the editor and the window are closed.
//
// Only the Windows build of the host has window code; elsewhere, and when
// the plug-in reports no editor, this throws VstHost::Error. onOpen is
// called with the editor's size once the window shows it.
void showEditor (VstHost& host, int milliseconds, const std::function<void (int width, int height)>& onOpen);
