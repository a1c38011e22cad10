#pragma once

#include "vorn/kit/dialogs/FileBrowser.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vorn
{
// The box of a file dialog, drawn in the look of the framework's dialogs:
// its title, a FileBrowser, and the buttons that take the chosen file
// ("Save" or "Open") or cancel. Return takes the file, Escape cancels.
// Message thread only.
class FileDialogBox : public juce::Component
{
public:
    FileDialogBox (const juce::String& title, bool saving, const juce::File& startFolder, const juce::String& wildcard);
    ~FileDialogBox() override;

    const juce::String& getTitle() const { return title; }
    FileBrowser& getBrowser() { return browser; }
    juce::Button& getConfirmButton() { return confirmButton; }
    juce::Button& getCancelButton() { return cancelButton; }

    // Takes the chosen file, when it is one that may be taken.
    void confirm();
    void cancel();

    // Called once with the file taken, or with none when cancelled. The owner
    // may delete this box in it.
    std::function<void (const juce::File&)> onClose;

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

    static constexpr int defaultWidth = 600;
    static constexpr int defaultHeight = 500;

private:
    void close (const juce::File& file);

    const juce::String title;
    FileBrowser browser;
    juce::TextButton confirmButton, cancelButton { "Cancel" };

    JUCE_DECLARE_NON_COPYABLE (FileDialogBox)
};
} // namespace vorn
