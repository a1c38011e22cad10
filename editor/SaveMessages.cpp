/*
 * Shows the message windows around saving, one at a time and asynchronously, keeping the open one
 * in window. show makes a window modal with a callback that drops the answer once the owner is
 * gone, and otherwise closes the window and passes the button's number on.
 * saveAfterAskingToReplace and showSaveFailure build their windows and route their answers through
 * show.
 */
#include "editor/SaveMessages.h"

const char* const SaveMessages::replaceButtonText = "Overwrite";
const char* const SaveMessages::cancelButtonText = "Cancel";

namespace
{
// The number of the replace button; cancel and OK use 0, so every other answer leaves the file
// alone.
constexpr int replaceAnswer = 1;
}

SaveMessages::SaveMessages (juce::Component& ownerComponent) : owner (ownerComponent) {}

// A window still open is closed; its answer, which the framework then gives
// as a cancel, finds no owner and is ignored.
SaveMessages::~SaveMessages() = default;

void SaveMessages::show (std::unique_ptr<juce::AlertWindow> newWindow, std::function<void (int)> onAnswer)
{
    window = std::move (newWindow);

    auto callback = [safeOwner = juce::Component::SafePointer<juce::Component> (&owner), this, onAnswer = std::move (onAnswer)] (int answer)
    {
        if (safeOwner == nullptr)
            return;

        // The window is closed before onAnswer runs, so onAnswer may open a new message through
        // show without this reset then destroying it.
        window.reset();

        if (onAnswer != nullptr)
            onAnswer (answer);
    };

    // Passing false keeps the framework from deleting the window when it closes, since window owns
    // it.
    window->enterModalState (true, juce::ModalCallbackFunction::create (std::move (callback)), false);
}

void SaveMessages::saveAfterAskingToReplace (const juce::File& chosenFile, const juce::File& fileToWrite, std::function<void()> save)
{
    if (fileToWrite == chosenFile || ! fileToWrite.exists())
    {
        save();
        return;
    }

    auto question = std::make_unique<juce::AlertWindow> ("File already exists",
                                                         "There's already a file called: " + fileToWrite.getFullPathName()
                                                             + "\n\nAre you sure you want to overwrite it?",
                                                         juce::MessageBoxIconType::WarningIcon,
                                                         &owner);
    question->addButton (replaceButtonText, replaceAnswer, juce::KeyPress (juce::KeyPress::returnKey));
    question->addButton (cancelButtonText, 0, juce::KeyPress (juce::KeyPress::escapeKey));

    show (std::move (question), [save = std::move (save)] (int answer)
          {
              if (answer == replaceAnswer)
                  save(); });
}

void SaveMessages::showSaveFailure (const juce::String& title, const juce::File& file, const juce::String& failure)
{
    auto message = std::make_unique<juce::AlertWindow> (title,
                                                        failure + "\n\n" + file.getFullPathName() + "\n\n" + describeWriteFailure (file),
                                                        juce::MessageBoxIconType::WarningIcon,
                                                        &owner);
    // Return and Escape both press the only button; with no onAnswer, its answer goes nowhere.
    message->addButton ("OK", 0, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    show (std::move (message), nullptr);
}

// Causes are tried from the file outwards: a folder at the file's own path, then a parent that is
// missing or not a folder, then missing permission. A file inside a plain file thus gets that
// file's path and " is not a folder."
juce::String describeWriteFailure (const juce::File& file)
{
    const auto folder = file.getParentDirectory();

    if (file.isDirectory())
        return "A folder of that name is in the way.";

    if (! folder.isDirectory())
        return folder.getFullPathName() + (folder.exists() ? " is not a folder." : " does not exist.");

    if (! folder.hasWriteAccess() || (file.exists() && ! file.hasWriteAccess()))
        return "You have no permission to write there.";

    return "The disk may be full, or the file may be in use by another program.";
}
