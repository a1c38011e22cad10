/*
 * Shows one message window at a time inside the owner's dialog area, keeping both the window and
 * the callback that receives the answer. show closes any earlier window, then routes the new
 * window's answer through answer(), which takes the stored callback, closes the window and then
 * calls the callback with the button's value. The replace question, the save and load failures and
 * plain notices all build their text and buttons and then go through show; notices have no
 * callback.
 */
#include "vorn/kit/dialogs/SaveMessages.h"

#include "vorn/core/FileWriting.h"

#include <utility>

namespace vorn
{
const char* const SaveMessages::replaceButtonText = "Overwrite";
const char* const SaveMessages::cancelButtonText = "Cancel";
const char* const SaveMessages::okButtonText = "OK";

namespace
{
    // Cancel gives 0, so only the overwrite button can give this value.
    constexpr int replaceAnswer = 1;
}

SaveMessages::SaveMessages (juce::Component* ownerComponent) : owner (ownerComponent) {}

SaveMessages::~SaveMessages()
{
    close();
}

void SaveMessages::show (std::unique_ptr<MessageWindow> message, std::function<void (int)> onAnswer)
{
    // Closing first drops the earlier window's callback, so that window's answer can no longer
    // trigger a save.
    close();
    answerCallback = std::move (onAnswer);
    message->onAnswer = [this] (int given)
    { answer (given); };

    window = std::make_unique<WindowDialog> (findDialogArea (owner), std::move (message));
    window->getContent().grabKeyboardFocus();
}

// The window goes before the answer is acted on, which may open the next one.
void SaveMessages::answer (int given)
{
    // The callback is moved out before anything else, so a show() called from inside it keeps its
    // own new callback rather than having it cleared here.
    auto callback = std::exchange (answerCallback, nullptr);
    window.reset();

    if (callback != nullptr)
        callback (given);
}

void SaveMessages::close()
{
    answerCallback = nullptr;
    window.reset();
}

MessageWindow* SaveMessages::getOpenWindow() const
{
    // Gives nullptr when no window is open.
    return window != nullptr ? dynamic_cast<MessageWindow*> (&window->getContent()) : nullptr;
}

void SaveMessages::saveAfterAskingToReplace (const juce::File& file, std::function<void()> save)
{
    // A folder or a name that no file can have is no file to replace: the
    // save fails at once and tells why.
    if (findSaveTarget (file) != SaveTarget::file)
    {
        // Here save runs at once, with no window shown.
        save();
        return;
    }

    auto question = std::make_unique<MessageWindow> ("File already exists",
                                                     "There's already a file called: " + file.getFullPathName()
                                                         + "\n\nAre you sure you want to overwrite it?");
    question->addButton (replaceButtonText, replaceAnswer, juce::KeyPress (juce::KeyPress::returnKey));
    question->addButton (cancelButtonText, 0, juce::KeyPress (juce::KeyPress::escapeKey));

    show (std::move (question), [save = std::move (save)] (int given)
          {
              // Cancel, Escape or any other value leaves the file as it is.
              if (given == replaceAnswer)
                  save(); });
}

void SaveMessages::showSaveFailure (const juce::String& title, const juce::File& file, const juce::String& failure, const juce::String& systemReason)
{
    showNotice (title, failure + "\n\n" + file.getFullPathName() + "\n\n" + describeWriteFailure (file, systemReason));
}

void SaveMessages::showLoadFailure (const juce::String& title, const juce::File& file, const juce::String& failure)
{
    showNotice (title, failure + "\n\n" + file.getFullPathName());
}

void SaveMessages::showNotice (const juce::String& title, const juce::String& text)
{
    auto message = std::make_unique<MessageWindow> (title, text);
    // Both Return and Escape press OK, so either key closes the notice.
    message->addButton (okButtonText, 0, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    show (std::move (message), nullptr);
}
} // namespace vorn
