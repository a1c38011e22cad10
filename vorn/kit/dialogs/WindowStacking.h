#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorn
{
// Tells the window manager that the dialog's window belongs to the top-level
// window that holds the other window (for a plug-in, the host's window
// around the plug-in's), so that it keeps the dialog in front of that window
// and places it with it. Call it before the dialog's window is shown. Does
// nothing on systems other than Linux, and where no window manager runs.
void keepInFrontOf (juce::ComponentPeer& dialog, juce::ComponentPeer& window);
} // namespace vorn
