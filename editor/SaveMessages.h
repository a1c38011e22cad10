#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The message windows around saving a preset or a sound: the question before
// a save replaces an existing file, and the message when a file could not be
// written. The file dialogs warn about the name as the user typed it, but
// the file gets its extension only afterwards, so the file really written
// may be another one; this asks about that one.
//
// The windows are asynchronous and owned here, so they close with the editor
// or sound panel that owns this; an answer that comes after that is ignored.
// Message thread only.
class SaveMessages
{
public:
    explicit SaveMessages (juce::Component& owner);
    ~SaveMessages();

    // Calls save at once when nothing would be replaced without a question:
    // the file does not exist, or it is the very file the dialog already
    // asked about. Otherwise asks first and calls save only when the user
    // agrees; declining leaves the file untouched.
    void saveAfterAskingToReplace (const juce::File& chosenFile, const juce::File& fileToWrite, std::function<void()> save);

    // Tells the user that the file could not be written, and why.
    void showSaveFailure (const juce::String& title, const juce::File& file, const juce::String& failure);

    // The message window now open, if any.
    juce::AlertWindow* getOpenWindow() const { return window.get(); }

    static const char* const replaceButtonText;
    static const char* const cancelButtonText;

private:
    void show (std::unique_ptr<juce::AlertWindow> newWindow, std::function<void (int)> onAnswer);

    juce::Component& owner;
    std::unique_ptr<juce::AlertWindow> window;

    JUCE_DECLARE_NON_COPYABLE (SaveMessages)
};

// Why a file could not be written, in words for the user.
juce::String describeWriteFailure (const juce::File& file);
