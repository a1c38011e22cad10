#pragma once

#include "tests/UiTestSupport.h"
#include "vorn/kit/dialogs/FileDialogBox.h"
#include "vorn/kit/dialogs/MessageWindow.h"

// The instrument's dialogs and message windows as the user meets them: each
// in a window of its own (over the plug-in's window, or alone on the desktop),
// which the framework lists among the desktop's components.
namespace OpenDialogs
{
template <typename DialogType>
DialogType* findShown()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* dialog = UiTestSupport::findInside<DialogType> (*desktop.getComponent (i)); dialog != nullptr && dialog->isShowing())
            return dialog;

    return nullptr;
}

// The file dialog that is open, if any.
inline vorn::FileDialogBox* fileDialog() { return findShown<vorn::FileDialogBox>(); }

// The message window that is open, if any.
inline vorn::MessageWindow* messageWindow() { return findShown<vorn::MessageWindow>(); }
} // namespace OpenDialogs
