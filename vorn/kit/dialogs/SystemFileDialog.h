#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_WINDOWS
#include <functional>
#include <memory>

namespace vorn
{
// The system's own file dialog on Windows, which runs its modal loop on a
// thread of its own, kept by the object that shows it (a FileDialog).
//
// Closing it never waits for the user: the dialog may be showing a box of
// its own ("Invalid character(s) in path", a question before replacing a
// file) or a context menu, each with a modal loop nested in the dialog's.
// On closing, the dialog's thread is asked to end its menus, to end every
// box it shows and then the dialog itself, and is waited for a short while
// at most. A thread that does not end in that time (stuck in the system's
// shell code) is left to end on its own: it holds only what it shares with
// this object, never this object, holds the plug-in's library loaded until
// it has ended, and tells nothing to anyone once it was closed.
//
// While it shows, a shade over the owner's dialog area takes the clicks
// meant for the window behind, and a click on it brings the dialog to the
// front. Message thread only.
class SystemFileDialog
{
public:
    // onFinished is called once, on the message thread, with the file chosen
    // or none when the user cancels; never after this object is gone.
    SystemFileDialog (juce::Component* area,
                      const juce::String& title,
                      bool saving,
                      const juce::File& startFolder,
                      const juce::String& wildcard,
                      std::function<void (const juce::File&)> onFinished);
    ~SystemFileDialog();

private:
    struct Shared;
    class Shade;

    static void runDialog (const std::shared_ptr<Shared>& shared);
    void finish (const juce::File& chosen);

    std::shared_ptr<Shared> shared;
    std::unique_ptr<Shade> shade;
    std::function<void (const juce::File&)> finishedCallback;

    JUCE_DECLARE_NON_COPYABLE (SystemFileDialog)
};
} // namespace vorn
#endif
