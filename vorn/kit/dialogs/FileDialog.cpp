/*
 * Shows one file dialog at a time and routes its answer. show closes any open dialog first, then
 * builds the system's dialog on Windows or a FileDialogBox in a WindowDialog elsewhere, and both
 * end in finish with the chosen file. finish and close both clear the callback, so it runs at most
 * once per show and never after close or destruction.
 */
#include "vorn/kit/dialogs/FileDialog.h"

#include <utility>

namespace vorn
{
FileDialog::FileDialog (juce::Component* ownerComponent) : owner (ownerComponent) {}

FileDialog::~FileDialog()
{
    close();
}

void FileDialog::show (const Request& request, std::function<void (const juce::File&)> onChosen)
{
    // Closing first drops the earlier callback, so the replaced dialog's answer has nothing to
    // call.
    close();
    chosenCallback = std::move (onChosen);

#if JUCE_WINDOWS
    systemDialog = std::make_unique<SystemFileDialog> (findDialogArea (owner), request.title, request.saving, request.startFolder, request.wildcard, [this] (const juce::File& chosen)
                                                       { finish (chosen); });
#else
    auto box = std::make_unique<FileDialogBox> (request.title, request.saving, request.startFolder, request.wildcard);
    box->onClose = [this] (const juce::File& chosen)
    { finish (chosen); };

    auto& browser = box->getBrowser();
    window = std::make_unique<WindowDialog> (findDialogArea (owner), std::move (box));
    browser.focusFileName();
#endif
}

// The window goes before the callback runs: the callback may open the next
// window, such as the question before a file is replaced.
void FileDialog::finish (juce::File chosen)
{
    auto callback = std::exchange (chosenCallback, nullptr);
    window.reset();
#if JUCE_WINDOWS
    systemDialog.reset();
#endif

    // The box closes with an empty file on cancel, so a cancel drops the callback without calling
    // it.
    if (callback != nullptr && chosen != juce::File())
        callback (chosen);
}

void FileDialog::close()
{
    chosenCallback = nullptr;
    window.reset();
#if JUCE_WINDOWS
    systemDialog.reset();
#endif
}

bool FileDialog::isOpen() const
{
    return window != nullptr || chosenCallback != nullptr;
}

FileDialogBox* FileDialog::getOpenBox() const
{
    return window != nullptr ? dynamic_cast<FileDialogBox*> (&window->getContent()) : nullptr;
}
} // namespace vorn
