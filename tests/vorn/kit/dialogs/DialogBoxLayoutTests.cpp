// The dialog boxes' own layout, without a window: every answer button lies
// inside its box, with room for its text, and so does every line of the
// message, however long a word of it (a path) is.

#include "tests/UiTestSupport.h"
#include "vorn/kit/dialogs/FileDialogBox.h"
#include "vorn/kit/dialogs/MessageWindow.h"
#include "vorn/kit/ZKLook.h"

#include <gtest/gtest.h>

namespace
{
void expectButtonInside (const juce::Component& box, const juce::Button* button)
{
    ASSERT_NE (button, nullptr);
    const auto bounds = button->getBounds();
    EXPECT_TRUE (box.getLocalBounds().contains (bounds)) << bounds.toString() << " in " << box.getLocalBounds().toString();
    EXPECT_GE (bounds.getWidth(), 80) << button->getButtonText();
    EXPECT_GT (bounds.getHeight(), 0) << button->getButtonText();
}
} // namespace

TEST (DialogBoxLayout, MessageWindowShowsEveryButtonInside)
{
    float scale = 1.0f;
    vorn::ZKLook look (&scale);

    for (auto* withLook : { static_cast<juce::LookAndFeel*> (nullptr), static_cast<juce::LookAndFeel*> (&look) })
    {
        vorn::MessageWindow message ("File already exists", "There's already a file called: /a/b\n\nAre you sure you want to overwrite it?");
        message.setLookAndFeel (withLook);
        message.addButton ("Overwrite", 1);
        message.addButton ("Cancel", 0);

        expectButtonInside (message, message.findButton ("Overwrite"));
        expectButtonInside (message, message.findButton ("Cancel"));
        EXPECT_LT (message.findButton ("Cancel")->getRight(), message.findButton ("Overwrite")->getX()) << "the first button is rightmost";
        message.setLookAndFeel (nullptr);
    }
}

// A path cannot wrap: the window widens for it, up to a limit, and ordinary
// text keeps the usual width.
TEST (DialogBoxLayout, MessageWindowWidensForALongPath)
{
    const auto path = "/home/someone/.config/Tolvane_Works/Presets/Tessaron/Sounds/A rather long folder/kick.tsnd";
    const auto longWord = juce::String::repeatedString ("x", 400);

    const struct
    {
        juce::String message;
        int width;
    } cases[] = {
        { "Are you sure you want to overwrite it? The file will be replaced as a whole.", 440 },
        { juce::String ("There's already a file called: ") + path, -1 },
        { longWord, 800 },
    };

    for (const auto& c : cases)
    {
        vorn::MessageWindow message ("File already exists", c.message);
        message.addButton ("OK", 0);

        if (c.width > 0)
            EXPECT_EQ (message.getWidth(), c.width) << c.message;
        else
            EXPECT_TRUE (message.getWidth() > 440 && message.getWidth() < 800) << message.getWidth();

        expectButtonInside (message, message.findButton ("OK"));
    }
}

// The dialog's window is drawn at the UI scale already, and the main look
// enlarges the combo box font by it: the folder box's text still fits it.
TEST (DialogBoxLayout, FileDialogBoxShowsItsButtonsAndFolderTextInside)
{
    for (float scale : { 1.0f, 2.0f })
    {
        vorn::ZKLook look (&scale);
        vorn::FileDialogBox box ("Save Preset", true, juce::File::getSpecialLocation (juce::File::tempDirectory), "*.tpp");
        box.setLookAndFeel (&look);

        expectButtonInside (box, &box.getConfirmButton());
        expectButtonInside (box, &box.getCancelButton());

        auto* folderBox = UiTestSupport::findInside<juce::ComboBox> (box);
        ASSERT_NE (folderBox, nullptr);
        auto* folderText = UiTestSupport::findInside<juce::Label> (*folderBox);
        ASSERT_NE (folderText, nullptr);
        EXPECT_LE (folderText->getFont().getHeight(), (float) folderBox->getHeight() * 0.7f + 0.01f) << scale;

        box.setLookAndFeel (nullptr);
    }
}
