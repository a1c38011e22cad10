// The editor's menus and its preset dialog as the user meets them: real
// pop-up menus and JUCE's own file chooser in windows on an X server, opened
// by the editor's buttons without blocking the message thread.

#include "editor/TessaronAudioProcessorEditor.h"
#include "tests/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using UiTestSupport::runMessagesFor;
using UiTestSupport::findInside;
using UiTestSupport::runMessagesUntil;
const auto openDialog = UiTestSupport::openFileChooserDialog;

juce::Component* openMenuWindow()
{
    // The innermost menu is the top of the modal stack.
    auto& modal = *juce::ModalComponentManager::getInstance();
    return modal.getNumModalComponents() > 0 ? modal.getModalComponent (0) : nullptr;
}

bool menuIsOpen() { return openMenuWindow() != nullptr; }

// Keys to the innermost open menu, as a user types them. They go in one
// go: a highlighted item takes the accessibility focus, and a menu whose
// process has lost the focus for a while closes itself.
void pressKeys (std::initializer_list<int> keys)
{
    for (const auto key : keys)
    {
        auto* menu = openMenuWindow();
        ASSERT_NE (menu, nullptr);
        menu->keyPressed (juce::KeyPress (key));
    }
}

const int down = juce::KeyPress::downKey;
const int right = juce::KeyPress::rightKey;
const int enter = juce::KeyPress::returnKey;
const int escape = juce::KeyPress::escapeKey;

// The editor in a window of its own on the desktop, with the keyboard focus
// (a menu closes itself while none of the process's windows has it).
class EditorWindowMenus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<TessaronAudioProcessor>();
        editor.reset (dynamic_cast<TessaronAudioProcessorEditor*> (processor->createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
        editor->revealFile = [] (const juce::File&) {};
        editor->openWebPage = [] (const juce::URL&) {};

        editor->setWantsKeyboardFocus (true);
        editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        editor->setVisible (true);
        editor->toFront (true);
        ASSERT_TRUE (takeFocus());

        juce::Desktop::setMousePosition ({ 1900, 1400 });
        presetRoot = processor->presetManager.getPresetRootFolder();
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        runMessagesFor (50);
        editor.reset();
        processor.reset();

        for (auto& file : presetRoot.findChildFiles (juce::File::findFiles, false, "*"))
            file.deleteFile();
    }

    bool takeFocus()
    {
        return runMessagesUntil ([this]
                                 {
                                     editor->grabKeyboardFocus();
                                     return editor->getPeer() != nullptr && editor->getPeer()->isFocused(); });
    }

    // Clicks the button and waits for its menu. A menu closes itself at once
    // while the window has no focus (as for a moment after the window was
    // resized), so the click is tried again then.
    void openMenuWith (juce::Button& button)
    {
        for (int attempt = 0; attempt < 3 && ! menuIsOpen(); ++attempt)
        {
            ASSERT_TRUE (takeFocus());
            button.triggerClick();
            runMessagesUntil (menuIsOpen);
        }

        ASSERT_TRUE (menuIsOpen());
    }

    void openMainMenu() { openMenuWith (*editor->menuButton); }

    float cutoff (int part) { return processor->parameters.getParameter (getPartParameterID ("Cutoff", part))->getValue(); }

    std::unique_ptr<TessaronAudioProcessor> processor;
    std::unique_ptr<TessaronAudioProcessorEditor> editor;
    juce::File presetRoot;
};

TEST_F (EditorWindowMenus, MainMenuOpensWithoutBlockingAndItsItemsAct)
{
    // "UI SCALE", then "+25%" in its sub-menu.
    openMainMenu();
    pressKeys ({ down, down, down, right, down, enter });
    EXPECT_TRUE (runMessagesUntil ([this]
                                   { return ! menuIsOpen() && processor->uiScale != 1.0f; }));
    EXPECT_EQ (processor->uiScale, 1.25f);
    EXPECT_EQ (editor->getWidth(), 1075);
    EXPECT_EQ (editor->getHeight(), 787);

    // "CLONE SELECTED SOUND TO ALL", the fifth row.
    processor->parameters.getParameter (getPartParameterID ("Cutoff", 0))->setValueNotifyingHost (0.125f);
    openMainMenu();
    pressKeys ({ down, down, down, down, down, enter });
    EXPECT_TRUE (runMessagesUntil ([this]
                                   { return ! menuIsOpen() && cutoff (11) == cutoff (0); }));

    // Dismissed: nothing changes.
    const auto scale = processor->uiScale;
    openMainMenu();
    pressKeys ({ escape });
    ASSERT_TRUE (runMessagesUntil ([]
                                   { return ! menuIsOpen(); }));
    runMessagesFor (100);
    EXPECT_EQ (processor->uiScale, scale);

    // "UNDO" takes back the clone as a whole.
    runMessagesFor (100);
    openMainMenu();
    pressKeys ({ down, enter });
    EXPECT_TRUE (runMessagesUntil ([this]
                                   { return ! menuIsOpen() && cutoff (11) != cutoff (0); }));
}

TEST_F (EditorWindowMenus, PresetListMenuLoadsTheChosenPreset)
{
    auto& cutoffParameter = *processor->parameters.getParameter (getPartParameterID ("Cutoff", 0));

    for (const auto& [name, value] : { std::pair<const char*, float> { "Alpha", 0.25f }, { "beta", 0.75f } })
    {
        cutoffParameter.setValueNotifyingHost (value);
        processor->presetManager.savePreset (processor->parameters.copyState(), presetRoot.getChildFile (juce::String (name) + ".tpp"));
    }

    openMenuWith (*editor->presetBar.nameButton);
    pressKeys ({ down, enter });
    EXPECT_TRUE (runMessagesUntil ([this]
                                   { return ! menuIsOpen() && processor->presetManager.currentPresetName.get() == "Alpha"; }));
    EXPECT_NEAR (cutoff (0), 0.25f, 0.001f);
}

TEST_F (EditorWindowMenus, SavePresetDialogSavesWithTheExtensionAndCancelSavesNothing)
{
    processor->soundNames.set (2, "Snare");

    for (const auto confirm : { false, true })
    {
        editor->presetBar.saveButton->triggerClick();
        ASSERT_TRUE (runMessagesUntil ([]
                                       { return openDialog() != nullptr; }));

        auto* dialog = openDialog();
        EXPECT_EQ (dialog->getName(), "Save Preset");
        auto* browser = findInside<juce::FileBrowserComponent> (*dialog);
        ASSERT_NE (browser, nullptr);
        EXPECT_EQ (browser->getRoot(), presetRoot);
        EXPECT_TRUE (browser->isSaveMode());
        EXPECT_TRUE (browser->isFileSuitable (presetRoot.getChildFile ("kit.tpp")));

        browser->setFileName ("Dialog Kit");
        dialog->exitModalState (confirm ? 1 : 0);
        ASSERT_TRUE (runMessagesUntil ([]
                                       { return openDialog() == nullptr; }));
        runMessagesFor (50);

        EXPECT_EQ (presetRoot.getChildFile ("Dialog Kit.tpp").existsAsFile(), confirm);
    }

    EXPECT_EQ (processor->presetManager.currentPresetName.get(), "Dialog Kit");
    EXPECT_EQ (juce::parseXML (presetRoot.getChildFile ("Dialog Kit.tpp"))->getStringAttribute ("D_Sound_Name"), "Snare");
}

// A second instance's window opens beside this one and closes again: this
// window's menus and dialogs keep its look, as before.
TEST_F (EditorWindowMenus, ClosingAnotherInstancesWindowLeavesTheMenusAndDialogsTheirLook)
{
    {
        TessaronAudioProcessor otherProcessor;
        std::unique_ptr<juce::AudioProcessorEditor> otherEditor (otherProcessor.createEditorIfNeeded());
        otherEditor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        otherEditor->setVisible (true);
        runMessagesFor (100);
    }

    runMessagesFor (100);
    openMainMenu();
    EXPECT_EQ (&openMenuWindow()->getLookAndFeel(), &editor->mainLook);
    pressKeys ({ escape });
    ASSERT_TRUE (runMessagesUntil ([]
                                   { return ! menuIsOpen(); }));

    editor->presetBar.saveButton->triggerClick();
    ASSERT_TRUE (runMessagesUntil ([]
                                   { return openDialog() != nullptr; }));
    EXPECT_EQ (&openDialog()->getLookAndFeel(), &editor->mainLook);
    openDialog()->exitModalState (0);
    ASSERT_TRUE (runMessagesUntil ([]
                                   { return openDialog() == nullptr; }));
}
} // namespace
