#pragma once

#include "vorn/kit/dialogs/FileDialogBox.h"
#include "vorn/kit/dialogs/SystemFileDialog.h"
#include "vorn/kit/dialogs/WindowDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vorn
{
// A dialog that asks for a file to open or a name to save under, kept by the
// object that shows it (an editor, a sound panel, the MIDI map manager).
//
// It opens over the window of the owner component given (over the dialog
// area of its DialogHost) as a FileDialogBox in a WindowDialog, and goes
// when it is answered, when another one replaces it, when it is closed, or
// when this object is destroyed, whichever comes first. It never asks
// before replacing a file: the file that a save writes is known only after
// the caller gives it its extension, and the caller asks about that one.
//
// On Windows it is the system's own dialog (SystemFileDialog).
// Message thread only.
class FileDialog
{
public:
    struct Request
    {
        juce::String title;
        bool saving = false;
        juce::File startFolder;
        juce::String wildcard;
    };

    // The owner may be none: the dialog is then a window of its own.
    explicit FileDialog (juce::Component* owner);
    ~FileDialog();

    // Shows the dialog, replacing one still open. onChosen is called with the
    // file chosen; never when the dialog is cancelled or closed, nor after
    // this object is gone.
    void show (const Request& request, std::function<void (const juce::File&)> onChosen);

    void close();
    bool isOpen() const;

    // The box while it is shown in a window; none with the system's dialog.
    FileDialogBox* getOpenBox() const;

private:
    void finish (juce::File chosen);

    juce::Component* const owner;
    std::function<void (const juce::File&)> chosenCallback;
    std::unique_ptr<WindowDialog> window;
#if JUCE_WINDOWS
    std::unique_ptr<SystemFileDialog> systemDialog;
#endif

    JUCE_DECLARE_NON_COPYABLE (FileDialog)
};
} // namespace vorn
