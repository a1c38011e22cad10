// The editor's menus and its save dialogs as the user meets them: real
// pop-up menus and the instrument's file dialogs and message windows on an X
// server, opened by the editor's buttons without blocking the message
// thread.

#include "editor/SynthEngineComponent.h"
#include "editor/TessaronAudioProcessorEditor.h"
#include "tests/FileSizeLimit.h"
#include "tests/UiTestSupport.h"
#include "tests/x11/OpenDialogs.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using UiTestSupport::runMessagesFor;
using UiTestSupport::findInside;
using UiTestSupport::runMessagesUntil;
const auto openDialog = OpenDialogs::fileDialog;
const auto openMessageWindow = OpenDialogs::messageWindow;

juce::Component* openMenuWindow()
{
    // The innermost menu is the top of the modal stack.
    auto& modal = *juce::ModalComponentManager::getInstance();
    return modal.getNumModalComponents() > 0 ? modal.getModalComponent (0) : nullptr;
}

bool menuIsOpen() { return openMenuWindow() != nullptr; }

// Answers the open message window with one of its buttons and waits until
// it has closed.
void answerMessageWindow (const juce::String& buttonText)
{
    auto* message = openMessageWindow();
    ASSERT_NE (message, nullptr);
    auto* button = message->findButton (buttonText);
    ASSERT_NE (button, nullptr) << buttonText;
    button->triggerClick();
    ASSERT_TRUE (runMessagesUntil ([]
                                   { return openMessageWindow() == nullptr; }));
    runMessagesFor (50);
}

// Types the name into the open file dialog and takes it.
void saveInOpenDialogAs (const juce::String& name)
{
    auto* dialog = openDialog();
    ASSERT_NE (dialog, nullptr);
    dialog->getBrowser().setFileName (name);
    dialog->getConfirmButton().triggerClick();
    ASSERT_TRUE (runMessagesUntil ([]
                                   { return openDialog() == nullptr; }));
    runMessagesFor (50);
}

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
        processor = std::make_unique<TessaronAudioProcessor> (createTessaronEditor);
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
        EXPECT_EQ (dialog->getTitle(), "Save Preset");
        auto& browser = dialog->getBrowser();
        EXPECT_EQ (browser.getFolder(), presetRoot);
        EXPECT_TRUE (browser.isSaving());
        EXPECT_TRUE (browser.showsFilesLike (presetRoot.getChildFile ("kit.tpp")));
        EXPECT_FALSE (browser.showsFilesLike (presetRoot.getChildFile ("kit.tsnd")));

        if (confirm)
        {
            saveInOpenDialogAs ("Dialog Kit");
        }
        else
        {
            browser.setFileName ("Dialog Kit");
            dialog->getCancelButton().triggerClick();
            ASSERT_TRUE (runMessagesUntil ([]
                                           { return openDialog() == nullptr; }));
            runMessagesFor (50);
        }

        EXPECT_EQ (presetRoot.getChildFile ("Dialog Kit.tpp").existsAsFile(), confirm);
    }

    EXPECT_EQ (processor->presetManager.currentPresetName.get(), "Dialog Kit");
    EXPECT_EQ (juce::parseXML (presetRoot.getChildFile ("Dialog Kit.tpp"))->getStringAttribute ("D_Sound_Name"), "Snare");
}

// The dialogs ask nothing themselves; the file that a save writes, with its
// extension, is replaced only when the user says so, whether the name was
// typed with the extension or without.
TEST_F (EditorWindowMenus, SaveDialogsAskBeforeReplacingTheFileThatGetsTheExtension)
{
    auto& panel = *dynamic_cast<SynthEngineComponent*> (editor->tabs.getTabContentComponent (0));
    const auto soundFolder = panel.getSoundFolder();
    soundFolder.createDirectory();

    struct Save
    {
        juce::Button& saveButton;
        juce::String title;
        juce::File existing;
        std::function<juce::String()> nameShown;
    };

    const Save saves[] = {
        { *editor->presetBar.saveButton, "Save Preset", presetRoot.getChildFile ("Kit.tpp"), [this]
          { return processor->presetManager.currentPresetName.get(); } },
        { *panel.browser.saveButton, "Save Sound", soundFolder.getChildFile ("Kick.tsnd"), [this]
          { return processor->soundNames[0]; } },
    };

    for (const auto& save : saves)
    {
        for (const auto& typedName : { save.existing.getFileNameWithoutExtension(), save.existing.getFileName() })
        {
            for (const auto replace : { false, true })
            {
                ASSERT_TRUE (save.existing.replaceWithText ("what was there"));
                processor->soundNames.set (0, "Before");
                processor->presetManager.currentPresetName = "Before";

                save.saveButton.triggerClick();
                ASSERT_TRUE (runMessagesUntil ([]
                                               { return openDialog() != nullptr; }));
                EXPECT_EQ (openDialog()->getTitle(), save.title);
                saveInOpenDialogAs (typedName);

                ASSERT_TRUE (runMessagesUntil ([]
                                               { return openMessageWindow() != nullptr; }))
                    << save.title;
                EXPECT_EQ (openMessageWindow()->getTitle(), "File already exists");
                EXPECT_TRUE (openMessageWindow()->getMessage().contains (save.existing.getFullPathName())) << openMessageWindow()->getMessage();

                answerMessageWindow (replace ? "Overwrite" : "Cancel");

                if (replace)
                {
                    const auto xml = juce::parseXML (save.existing);
                    ASSERT_NE (xml, nullptr) << save.title;
                    EXPECT_EQ (save.nameShown(), save.existing.getFileNameWithoutExtension());
                }
                else
                {
                    EXPECT_EQ (save.existing.loadFileAsString(), "what was there") << save.title;
                    EXPECT_EQ (save.nameShown(), "Before") << save.title;
                }

                EXPECT_FALSE (save.existing.getSiblingFile (save.existing.getFileNameWithoutExtension()).exists()) << save.title;
            }
        }
    }

    soundFolder.deleteRecursively();
}

// A save that cannot be written keeps the current name and path and the
// state as they were, and tells the user why: what is in the way, or the
// system's own reason.
TEST_F (EditorWindowMenus, FailedSavesKeepTheNamesAndSayWhy)
{
    auto& panel = *dynamic_cast<SynthEngineComponent*> (editor->tabs.getTabContentComponent (0));
    const auto notAFolder = presetRoot.getChildFile ("plain file");
    ASSERT_TRUE (notAFolder.replaceWithText ("in the way"));
    const auto tooLongName = juce::String::repeatedString ("n", 300);

    processor->presetManager.currentPresetName = "Current";
    processor->presetManager.currentPresetPath = presetRoot.getChildFile ("Current.tpp").getFullPathName();
    processor->soundNames.set (0, "Current sound");

    struct Failure
    {
        std::function<void()> save;
        juce::String title, message, reason;
        bool cutShort = false; // the disk takes only the start of the file
    };

    const Failure failures[] = {
        { [&]
          { editor->savePresetToFile (notAFolder.getChildFile ("Kit")); },
          "Save Preset", "Could not write preset to file.", "is not a folder" },
        { [&]
          { panel.saveSoundToChosenFile (notAFolder.getChildFile ("Snare")); },
          "Save Sound", "Could not write sound to file.", "is not a folder" },
        { [&]
          { editor->savePresetToFile (presetRoot.getChildFile (tooLongName)); },
          "Save Preset", "Could not write preset to file.", "File name too long." },
        { [&]
          { panel.saveSoundToChosenFile (presetRoot.getChildFile (tooLongName)); },
          "Save Sound", "Could not write sound to file.", "File name too long." },
        { [&]
          { editor->savePresetToFile (presetRoot.getChildFile ("Cut")); },
          "Save Preset", "Could not write preset to file.", "File too large.", true },
        { [&]
          { panel.saveSoundToChosenFile (presetRoot.getChildFile ("Cut")); },
          "Save Sound", "Could not write sound to file.", "File too large.", true },
    };

    for (const auto& failure : failures)
    {
        {
            std::optional<FileSizeLimit> limit;

            if (failure.cutShort)
                limit.emplace (100);

            failure.save();
        }

        ASSERT_TRUE (runMessagesUntil ([]
                                       { return openMessageWindow() != nullptr; }))
            << failure.message;
        EXPECT_EQ (openMessageWindow()->getTitle(), failure.title);
        const auto description = openMessageWindow()->getMessage();
        EXPECT_TRUE (description.contains (failure.message)) << description;
        EXPECT_TRUE (description.contains (failure.reason)) << description;
        EXPECT_FALSE (description.contains ("The disk may be full")) << description;

        answerMessageWindow ("OK");
        EXPECT_EQ (processor->presetManager.currentPresetName.get(), "Current");
        EXPECT_EQ (processor->presetManager.currentPresetPath.get(), presetRoot.getChildFile ("Current.tpp").getFullPathName());
        EXPECT_EQ (processor->soundNames[0], "Current sound");
        EXPECT_FALSE (processor->parameters.state.hasProperty ("C_Sound_Name"));
        EXPECT_EQ (presetRoot.findChildFiles (juce::File::findFiles, false).size(), 1) << "only the plain file";
    }
}

// A folder at the name that a save writes, empty or not, is never replaced:
// nothing is asked, and the message says what is in the way.
TEST_F (EditorWindowMenus, AFolderAtTheSavesNameIsNeverReplaced)
{
    auto& panel = *dynamic_cast<SynthEngineComponent*> (editor->tabs.getTabContentComponent (0));
    const auto soundFolder = panel.getSoundFolder();
    soundFolder.createDirectory();

    const struct
    {
        std::function<void()> save;
        juce::File folder;
        juce::String title;
    } saves[] = {
        { [&]
          { editor->savePresetToFile (presetRoot.getChildFile ("Drums")); },
          presetRoot.getChildFile ("Drums.tpp"), "Save Preset" },
        { [&]
          { panel.saveSoundToChosenFile (soundFolder.getChildFile ("Drums")); },
          soundFolder.getChildFile ("Drums.tsnd"), "Save Sound" },
    };

    for (const auto& save : saves)
    {
        for (const auto holdsAFile : { false, true })
        {
            SCOPED_TRACE (save.title + (holdsAFile ? ", folder holds a file" : ", empty folder"));
            ASSERT_TRUE (save.folder.createDirectory());

            if (holdsAFile)
            {
                ASSERT_TRUE (save.folder.getChildFile ("kept").replaceWithText ("kept"));
            }

            save.save();
            ASSERT_TRUE (runMessagesUntil ([]
                                           { return openMessageWindow() != nullptr; }));
            EXPECT_EQ (openMessageWindow()->getTitle(), save.title);
            EXPECT_TRUE (openMessageWindow()->getMessage().contains ("A folder of that name is in the way.")) << openMessageWindow()->getMessage();
            answerMessageWindow ("OK");

            EXPECT_TRUE (save.folder.isDirectory());
            EXPECT_EQ (save.folder.getChildFile ("kept").existsAsFile(), holdsAFile);
            ASSERT_TRUE (save.folder.deleteRecursively());
        }
    }

    soundFolder.deleteRecursively();
}

// "SAVE CURRENT STATE AS DEFAULT" that cannot write says so, as the other
// saves do, and one that can shows nothing.
TEST_F (EditorWindowMenus, FailedDefaultSaveSaysWhy)
{
    // A folder in the way, empty or not, stays.
    const auto defaultFile = processor->presetManager.getUserDefaultPresetFile();

    for (const auto holdsAFile : { false, true })
    {
        ASSERT_TRUE (defaultFile.createDirectory());

        if (holdsAFile)
        {
            ASSERT_TRUE (defaultFile.getChildFile ("kept").replaceWithText ("kept"));
        }

        editor->handleMainMenuResult (TessaronAudioProcessorEditor::saveDefaultItem);
        ASSERT_TRUE (runMessagesUntil ([]
                                       { return openMessageWindow() != nullptr; }));
        EXPECT_EQ (openMessageWindow()->getTitle(), "SAVE CURRENT STATE AS DEFAULT");
        EXPECT_TRUE (openMessageWindow()->getMessage().contains ("Could not write preset to file.")) << openMessageWindow()->getMessage();
        EXPECT_TRUE (openMessageWindow()->getMessage().contains ("A folder of that name is in the way.")) << openMessageWindow()->getMessage();
        answerMessageWindow ("OK");
        EXPECT_TRUE (defaultFile.isDirectory()) << holdsAFile;
    }

    ASSERT_TRUE (defaultFile.deleteRecursively());
    editor->handleMainMenuResult (TessaronAudioProcessorEditor::saveDefaultItem);
    runMessagesFor (100);
    EXPECT_EQ (openMessageWindow(), nullptr);
    EXPECT_TRUE (defaultFile.existsAsFile());
}

// A second instance's window opens beside this one and closes again: this
// window's menus and dialogs keep its look, as before.
TEST_F (EditorWindowMenus, ClosingAnotherInstancesWindowLeavesTheMenusAndDialogsTheirLook)
{
    {
        TessaronAudioProcessor otherProcessor (createTessaronEditor);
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
    openDialog()->cancel();
    ASSERT_TRUE (runMessagesUntil ([]
                                   { return openDialog() == nullptr; }));
}
} // namespace
