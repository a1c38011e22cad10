#pragma once

#include "vorn/kit/dialogs/MessageWindow.h"
#include "vorn/kit/dialogs/WindowDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vorn
{
// The message windows around saving a file (a preset, a sound, a MIDI map,
// the default preset): the question before a save replaces an existing
// file, and the message when a file could not be written; and the message
// when a file chosen to be loaded could not be.
//
// The windows open inside the owner's window (WindowDialog) and are kept
// here, so they close with the editor, panel or manager that keeps this; one
// window at a time, a new one replacing the one before. Message thread only.
class SaveMessages
{
public:
    // The owner may be none: the windows are then windows of their own.
    explicit SaveMessages (juce::Component* owner);
    ~SaveMessages();

    // Calls save at once when there is no file of that name: nothing, a
    // folder or a name reserved by the system, where the save fails and
    // tells why. Otherwise asks first and calls save only when the user
    // agrees; declining leaves the file untouched. The file dialogs do not
    // ask themselves: the file that a save writes gets its extension after
    // the dialog, so only the caller knows which file is replaced.
    void saveAfterAskingToReplace (const juce::File& file, std::function<void()> save);

    // Tells the user that the file could not be written, and why: the
    // failure, the file's path, and the reason (describeWriteFailure, with
    // the system's reason where it gave one).
    void showSaveFailure (const juce::String& title, const juce::File& file, const juce::String& failure, const juce::String& systemReason = {});

    // Tells the user that the file could not be loaded: the failure, then
    // the file's path.
    void showLoadFailure (const juce::String& title, const juce::File& file, const juce::String& failure);

    void close();

    // The message window now open, if any.
    MessageWindow* getOpenWindow() const;

    static const char* const replaceButtonText;
    static const char* const cancelButtonText;
    static const char* const okButtonText;

private:
    void show (std::unique_ptr<MessageWindow> message, std::function<void (int)> onAnswer);
    // A message that only needs to be read: OK (Return or Escape) closes it.
    void showNotice (const juce::String& title, const juce::String& text);
    void answer (int answer);

    juce::Component* const owner;
    std::unique_ptr<WindowDialog> window;
    std::function<void (int)> answerCallback;

    JUCE_DECLARE_NON_COPYABLE (SaveMessages)
};
} // namespace vorn
