#include "vorn/kit/dialogs/MessageWindow.h"

#include "vorn/kit/dialogs/DialogBoxDrawing.h"

namespace vorn
{
namespace
{
    // As wide as the framework's message boxes, and wider, up to the
    // largest width, for a line that cannot wrap (a long path).
    constexpr int windowWidth = 440;
    constexpr int largestWindowWidth = 800;
    constexpr int margin = 20;
    constexpr int buttonGap = 10;
} // namespace

MessageWindow::MessageWindow (const juce::String& titleText, const juce::String& messageText)
    : title (titleText),
      // A path from outside could be of any length; the window shows a
      // screenful at most, as the framework's message boxes do.
      message (messageText.substring (0, 2048))
{
    setWantsKeyboardFocus (true);
    setTitle (title);
    setDescription (message);
    updateSize();
}

MessageWindow::~MessageWindow() = default;

void MessageWindow::addButton (const juce::String& text, int answer, const juce::KeyPress& shortcut, const juce::KeyPress& otherShortcut)
{
    auto* button = buttons.add (new juce::TextButton (text));
    answers.add (answer);

    for (const auto& key : { shortcut, otherShortcut })
        if (key.isValid())
            button->addShortcut (key);

    // The answer is read before onAnswer runs: the owner may delete this
    // window, and the button with it, from there.
    button->onClick = [this, answer]
    {
        if (onAnswer != nullptr)
            onAnswer (answer);
    };

    addAndMakeVisible (button);
    updateSize();
}

juce::Button* MessageWindow::findButton (const juce::String& text) const
{
    for (auto* button : buttons)
        if (button->getButtonText() == text)
            return button;

    return nullptr;
}

juce::TextLayout MessageWindow::layOutText (float width) const
{
    auto& look = getLookAndFeel();
    const auto textColour = findColour (juce::AlertWindow::textColourId);

    juce::AttributedString text;
    text.append (title + "\n\n", look.getAlertWindowTitleFont(), textColour);
    text.append (message, look.getAlertWindowMessageFont(), textColour);
    text.setWordWrap (juce::AttributedString::byWord);

    juce::TextLayout layout;
    layout.createLayout (text, width);
    return layout;
}

int MessageWindow::findWidth() const
{
    const auto textWidth = (int) std::ceil (layOutText ((float) (windowWidth - 2 * margin)).getWidth());
    return juce::jlimit (windowWidth, largestWindowWidth, textWidth + 2 * margin);
}

// The buttons are laid out here too: a size that stays as it was calls no
// resized(), and a new button needs its place all the same.
void MessageWindow::updateSize()
{
    const auto buttonHeight = getLookAndFeel().getAlertWindowButtonHeight();
    const auto width = findWidth();
    const auto textHeight = (int) std::ceil (layOutText ((float) (width - 2 * margin)).getHeight());
    const juce::Rectangle<int> wanted (width, margin + textHeight + margin + buttonHeight + margin);

    if (getLocalBounds() == wanted)
        resized();
    else
        setSize (wanted.getWidth(), wanted.getHeight());
}

void MessageWindow::lookAndFeelChanged()
{
    updateSize();
    repaint();
}

void MessageWindow::paint (juce::Graphics& g)
{
    paintDialogBoxFrame (g, *this);

    const auto textArea = getLocalBounds().reduced (margin).toFloat();
    layOutText (textArea.getWidth()).draw (g, textArea);
}

// The buttons sit in a row at the bottom right, the first one rightmost.
void MessageWindow::resized()
{
    const auto buttonHeight = getLookAndFeel().getAlertWindowButtonHeight();
    placeButtonsFromRight (getLocalBounds().reduced (margin).removeFromBottom (buttonHeight), buttons, buttonGap);
}

bool MessageWindow::keyPressed (const juce::KeyPress& key)
{
    for (auto* button : buttons)
    {
        if (button->isRegisteredForShortcut (key))
        {
            button->triggerClick();
            return true;
        }
    }

    return false;
}
} // namespace vorn
