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
    close();
    chosenCallback = std::move (onChosen);

#if JUCE_WINDOWS
    const auto flags = (request.saving ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode)
                       | juce::FileBrowserComponent::canSelectFiles;
    systemChooser = std::make_unique<juce::FileChooser> (request.title, request.startFolder, request.wildcard, true, false, findDialogArea (owner));
    systemChooser->launchAsync (flags, [this] (const juce::FileChooser& chooser)
                                { finish (chooser.getResult()); });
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

    if (callback != nullptr && chosen != juce::File())
        callback (chosen);
}

void FileDialog::close()
{
    chosenCallback = nullptr;
    window.reset();
    systemChooser.reset();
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
