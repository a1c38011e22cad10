/*
 * Lays out a file dialog's box and turns its buttons, keys and the browser's events into one
 * answer. confirm and cancel both end in close, which hands the file, or none, to onClose. The
 * confirm button's state follows isChosenFileValid, and confirm checks it again, so Return on a
 * name that may not be taken does nothing.
 */
#include "vorn/kit/dialogs/FileDialogBox.h"

#include "vorn/kit/dialogs/DialogBoxDrawing.h"

#include <utility>

namespace vorn
{
namespace
{
    constexpr int titleHeight = 30;
    constexpr int buttonHeight = 26;
    constexpr int buttonGap = 16;
} // namespace

FileDialogBox::FileDialogBox (const juce::String& titleText, bool saving, const juce::File& startFolder, const juce::String& wildcard)
    : title (titleText),
      browser (saving, startFolder, wildcard),
      confirmButton (saving ? "Save" : "Open")
{
    // The keyboard focus goes to the name box (the browser's first in the
    // focus order) whenever the dialog's window gets it; the keys that the
    // box does not take come here.
    setWantsKeyboardFocus (false);
    setTitle (title);

    // Re-run on every change of folder or name, so the button is greyed whenever confirm would
    // refuse.
    browser.onChange = [this]
    { confirmButton.setEnabled (browser.isChosenFileValid()); };
    browser.onConfirm = [this]
    { confirm(); };
    browser.onCancel = [this]
    { cancel(); };
    addAndMakeVisible (browser);

    confirmButton.onClick = [this]
    { confirm(); };
    confirmButton.setEnabled (browser.isChosenFileValid());
    addAndMakeVisible (confirmButton);

    cancelButton.addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    cancelButton.onClick = [this]
    { cancel(); };
    addAndMakeVisible (cancelButton);

    setSize (defaultWidth, defaultHeight);
}

FileDialogBox::~FileDialogBox() = default;

void FileDialogBox::confirm()
{
    if (browser.isChosenFileValid())
        close (browser.getChosenFile());
}

void FileDialogBox::cancel()
{
    close ({});
}

void FileDialogBox::close (const juce::File& file)
{
    // onClose is taken out before it is called. The owner may delete this box inside it, and a
    // later confirm or cancel then finds nothing to call.
    if (auto callback = std::exchange (onClose, nullptr))
        callback (file);
}

void FileDialogBox::paint (juce::Graphics& g)
{
    paintDialogBoxFrame (g, *this);

    g.setColour (findColour (juce::AlertWindow::textColourId));
    g.setFont (getLookAndFeel().getAlertWindowTitleFont());
    g.drawFittedText (title, getLocalBounds().reduced (12, 0).removeFromTop (titleHeight), juce::Justification::centredLeft, 1);
}

void FileDialogBox::resized()
{
    auto area = getLocalBounds().reduced (1);
    area.removeFromTop (titleHeight);

    // The bottom strip is the button height plus 10 above and below: 26 + 20 = 46. The browser
    // gets what lies between the 30-high title and that strip.
    placeButtonsFromRight (area.removeFromBottom (buttonHeight + 20).reduced (buttonGap, 10), { &confirmButton, &cancelButton }, buttonGap);
    browser.setBounds (area);
}

bool FileDialogBox::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        cancel();
        return true;
    }

    if (key == juce::KeyPress::returnKey)
    {
        confirm();
        return true;
    }

    return false;
}
} // namespace vorn
