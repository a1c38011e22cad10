#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vorn
{
// A message with a title and a row of answer buttons, drawn in the look of
// the framework's message boxes, to be shown in a WindowDialog. It sizes
// itself to its text, wider for a line that cannot wrap (a long path). Each
// button gives its answer to onAnswer, as do its shortcut keys. Message
// thread only.
class MessageWindow : public juce::Component
{
public:
    MessageWindow (const juce::String& title, const juce::String& message);
    ~MessageWindow() override;

    void addButton (const juce::String& text, int answer, const juce::KeyPress& shortcut = {}, const juce::KeyPress& otherShortcut = {});

    const juce::String& getTitle() const { return title; }
    const juce::String& getMessage() const { return message; }

    // The button that shows the text, if any.
    juce::Button* findButton (const juce::String& text) const;

    // Called with the answer of the button pressed. The owner may delete
    // this window in it.
    std::function<void (int)> onAnswer;

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void lookAndFeelChanged() override;

private:
    int findWidth() const;
    void updateSize();
    juce::TextLayout layOutText (float width) const;

    const juce::String title;
    const juce::String message;
    juce::OwnedArray<juce::TextButton> buttons;
    juce::Array<int> answers;

    JUCE_DECLARE_NON_COPYABLE (MessageWindow)
};
} // namespace vorn
