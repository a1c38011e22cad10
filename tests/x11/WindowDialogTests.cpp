// The editor's dialogs and message windows as a host shows them: over the
// plug-in's window, never modal in the framework's sense, gone with the
// window; the file dialogs' folder menus never read the desktop's list of
// user folders unchecked; and the MIDI map dialogs save as the other saves
// do.

#include "editor/SynthEngineComponent.h"
#include "editor/TessaronAudioProcessorEditor.h"
#include "tests/SpecialFiles.h"
#include "tests/UiTestSupport.h"
#include "tests/x11/OpenDialogs.h"
#include "vorn/kit/dialogs/WindowDialog.h"

#include <gtest/gtest.h>

namespace
{
using UiTestSupport::findInside;
using UiTestSupport::runMessagesFor;
using UiTestSupport::runMessagesUntil;
const auto openDialog = OpenDialogs::fileDialog;
const auto openMessageWindow = OpenDialogs::messageWindow;

const auto home = []
{ return juce::File::getSpecialLocation (juce::File::userHomeDirectory); };

// The editor in a window of its own on the desktop, as a host shows it.
class EditorOnScreen : public ::testing::Test
{
protected:
    void SetUp() override { openEditor(); }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
        runMessagesFor (50);
    }

    void openEditor (float scale = 1.0f)
    {
        editor.reset();
        processor = std::make_unique<TessaronAudioProcessor> (createTessaronEditor);
        processor->uiScale = scale;
        editor.reset (dynamic_cast<TessaronAudioProcessorEditor*> (processor->createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        editor->setVisible (true);
        runMessagesFor (50);
    }

    SynthEngineComponent& panel() { return *dynamic_cast<SynthEngineComponent*> (editor->tabs.getTabContentComponent (0)); }

    std::unique_ptr<TessaronAudioProcessor> processor;
    std::unique_ptr<TessaronAudioProcessorEditor> editor;
};

// Takes or cancels the open file dialog and waits until it has closed.
void answerFileDialog (const juce::String& nameToTake)
{
    auto* dialog = openDialog();
    ASSERT_NE (dialog, nullptr);

    if (nameToTake.isEmpty())
    {
        dialog->getCancelButton().triggerClick();
    }
    else
    {
        dialog->getBrowser().setFileName (nameToTake);
        dialog->getConfirmButton().triggerClick();
    }

    ASSERT_TRUE (runMessagesUntil ([]
                                   { return openDialog() == nullptr; }));
    runMessagesFor (50);
}

// Answers the open message window and waits until it has gone (another
// may follow it).
void answerMessageWindow (const juce::String& buttonText)
{
    juce::Component::SafePointer<vorn::MessageWindow> message (openMessageWindow());
    ASSERT_NE (message, nullptr);
    auto* button = message->findButton (buttonText);
    ASSERT_NE (button, nullptr) << buttonText;
    button->triggerClick();
    ASSERT_TRUE (runMessagesUntil ([&message]
                                   { return message == nullptr; }));
}

//==============================================================================
struct Opener
{
    const char* name;
    std::function<void (TessaronAudioProcessorEditor&, SynthEngineComponent&)> open;
    std::function<juce::Component*()> findOpen;
};

const Opener openers[] = {
    { "Save Preset", [] (auto& editor, auto&)
      { editor.presetBar.saveButton->triggerClick(); },
      [] { return openDialog(); } },
    { "Save Sound", [] (auto&, auto& panel)
      { panel.browser.saveButton->triggerClick(); },
      [] { return openDialog(); } },
    { "SAVE MIDI MAP", [] (auto& editor, auto&)
      { editor.ccMapperUI.saveMidiMap(); },
      [] { return openDialog(); } },
    { "LOAD MIDI MAP", [] (auto& editor, auto&)
      { editor.ccMapperUI.loadMidiMap(); },
      [] { return openDialog(); } },
    { "the question before a preset replaces a file", [] (auto& editor, auto&)
      { editor.saveMessages.saveAfterAskingToReplace (juce::File::getSpecialLocation (juce::File::currentExecutableFile), [] {}); },
      [] { return openMessageWindow(); } },
    { "a failed sound save", [] (auto&, auto& panel)
      { panel.saveMessages.showSaveFailure ("Save Sound", home().getChildFile ("Kick.tsnd"), "Could not write sound to file."); },
      [] { return openMessageWindow(); } },
    { "a failed MIDI map save", [] (auto& editor, auto&)
      { editor.ccMapperUI.getSaveMessages().showSaveFailure ("SAVE MIDI MAP", home().getChildFile ("map.mpcc"), "The MIDI map file could not be written."); },
      [] { return openMessageWindow(); } },
};

// Each dialog and message window opens in a window of its own over the
// editor, in front of a shade that covers the editor, at the editor's scale; none
// is modal, so a host that closes the window has it deleted at once; and
// closing the window takes the dialog with it. A few rounds each, at two
// scales.
TEST_F (EditorOnScreen, EveryDialogOpensInsideTheWindowAndGoesWithIt)
{
    for (const auto& opener : openers)
    {
        for (const auto scale : { 1.0f, 1.5f, 1.0f })
        {
            SCOPED_TRACE (opener.name + juce::String (" at scale ") + juce::String (scale));
            openEditor (scale);
            opener.open (*editor, panel());
            ASSERT_TRUE (runMessagesUntil (opener.findOpen));

            auto& dialogWindow = *opener.findOpen()->getTopLevelComponent();
            EXPECT_TRUE (dialogWindow.isOnDesktop());
            EXPECT_TRUE (editor->getScreenBounds().contains (dialogWindow.getScreenBounds()))
                << editor->getScreenBounds().toString() << " " << dialogWindow.getScreenBounds().toString();
            EXPECT_FLOAT_EQ (dialogWindow.getDesktopScaleFactor(), scale);
            EXPECT_NE (findInside<vorn::WindowDialog> (editor->getDialogArea()), nullptr);
            EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

            editor.reset();
            runMessagesFor (30);
            EXPECT_EQ (opener.findOpen(), nullptr);
            EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
        }
    }
}

// The window's scale changes under an open dialog (a step taken back, or
// kept): the window lays itself out again and its strips lift their
// controls, but the shade stays above every control, and the dialog takes
// the new scale, centred over the window.
TEST_F (EditorOnScreen, DialogFollowsTheWindowsScaleAndItsShadeStaysOnTop)
{
    const std::pair<float, float> changes[] = { { 1.1f, 1.0f }, { 1.0f, 1.5f } };

    for (const auto& [from, to] : changes)
    {
        SCOPED_TRACE (juce::String (from) + " to " + juce::String (to));
        openEditor (from);
        panel().browser.saveButton->triggerClick();
        ASSERT_TRUE (runMessagesUntil ([]
                                       { return openDialog() != nullptr; }));

        processor->uiScale = to;
        editor->applyUIScale();
        runMessagesFor (50);

        auto& area = editor->getDialogArea();
        auto* shade = findInside<vorn::WindowDialog> (area);
        ASSERT_NE (shade, nullptr);
        EXPECT_EQ (area.getChildComponent (area.getNumChildComponents() - 1), shade);

        for (auto* control : std::initializer_list<juce::Component*> { editor->strips[0].muteButton.get(), editor->strips[11].levelKnob.get() })
            EXPECT_EQ (area.getComponentAt (control->getBounds().getCentre()), shade);

        auto& dialogWindow = *openDialog()->getTopLevelComponent();
        EXPECT_FLOAT_EQ (dialogWindow.getDesktopScaleFactor(), to);
        ASSERT_NE (dialogWindow.getPeer(), nullptr);
        const auto dialogOnScreen = dialogWindow.getPeer()->getBounds();
        EXPECT_EQ (dialogOnScreen.getWidth(), juce::roundToInt ((float) dialogWindow.getWidth() * to));
        EXPECT_NEAR (dialogOnScreen.getCentreX(), editor->getScreenBounds().getCentreX(), 2);
        EXPECT_NEAR (dialogOnScreen.getCentreY(), editor->getScreenBounds().getCentreY(), 2);
    }
}

// The list menus open inside the window too, and go with it.
TEST_F (EditorOnScreen, ListMenusOpenInsideTheWindowAndGoWithIt)
{
    const auto menuIsOpen = []
    { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; };

    const auto presetRoot = processor->presetManager.getPresetRootFolder();
    ASSERT_TRUE (presetRoot.getChildFile ("Kit.tpp").replaceWithText ("<Tessaron/>"));
    ASSERT_TRUE (panel().getSoundFolder().getChildFile ("Kick.tsnd").replaceWithText ("<TESSARON_SOUND/>"));

    for (const auto list : { 0, 1 })
    {
        openEditor();

        if (list == 0)
            editor->showPresetListMenu();
        else
            panel().showSoundMenu();

        ASSERT_TRUE (runMessagesUntil (menuIsOpen));
        auto* menu = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        EXPECT_EQ (menu->getParentComponent(), &editor->getDialogArea());
        EXPECT_FALSE (menu->isOnDesktop());

        editor.reset();
        EXPECT_TRUE (runMessagesUntil ([&]
                                       { return ! menuIsOpen(); }));
    }

    presetRoot.getChildFile ("Kit.tpp").deleteFile();
    presetRoot.getChildFile ("Sounds").getChildFile ("Kick.tsnd").deleteFile();
}

//==============================================================================
// Whatever stands in place of the desktop's list of user folders (which
// JUCE's own file browser reads without looking, and hangs on or crashes
// over), every file dialog opens, offering the folders that the safe reading
// of that list finds.
TEST_F (EditorOnScreen, SpecialUserDirsFilesNeverReachTheDialogs)
{
    const auto userDirs = home().getChildFile (".config").getChildFile ("user-dirs.dirs");

    for (const auto& special : specialFileCases)
    {
        ASSERT_TRUE (makeSpecialFile (special.kind, userDirs)) << special.name;

        for (const auto* name : { "Save Preset", "Save Sound", "SAVE MIDI MAP" })
        {
            SCOPED_TRACE (juce::String (name) + " with " + special.name);
            const auto& opener = *std::find_if (std::begin (openers), std::end (openers), [name] (const Opener& o)
                                                { return juce::String (o.name) == name; });
            opener.open (*editor, panel());
            ASSERT_TRUE (runMessagesUntil ([]
                                           { return openDialog() != nullptr; }));
            EXPECT_EQ (openDialog()->getBrowser().getPlaceNames(), juce::StringArray ({ "/", "Home folder" }));
            answerFileDialog ({});
        }
    }

    // A list that names existing folders adds them.
    ASSERT_TRUE (userDirs.deleteRecursively());
    ASSERT_TRUE (userDirs.replaceWithText ("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n"));
    ASSERT_TRUE (home().getChildFile ("Papers").createDirectory());
    ASSERT_TRUE (home().getChildFile ("Desk").createDirectory());

    editor->ccMapperUI.saveMidiMap();
    ASSERT_TRUE (runMessagesUntil ([]
                                   { return openDialog() != nullptr; }));
    EXPECT_EQ (openDialog()->getBrowser().getPlaceNames(), juce::StringArray ({ "/", "Home folder", "Documents", "Desktop" }));
    EXPECT_EQ (openDialog()->getBrowser().getFolder(), home().getChildFile ("Papers"));
    answerFileDialog ({});

    for (const auto* folder : { "Papers", "Desk" })
        home().getChildFile (folder).deleteRecursively();

    userDirs.deleteFile();
}

//==============================================================================
// SAVE MIDI MAP starts in a folder that exists, gives the name the map
// extension, asks before replacing a map, and says why a save failed; LOAD
// MIDI MAP then finds what was saved.
TEST_F (EditorOnScreen, MidiMapSaveAddsTheExtensionAsksBeforeReplacingAndStartsInAFolderThatExists)
{
    auto& mapper = processor->ccMapper;
    mapper.lastReceivedCC = 4;
    mapper.learnParameter ("C_Drive");

    juce::Array<bool> results;
    editor->ccMapperUI.onMapFileResult = [&results] (const juce::Result& result)
    { results.add (result.wasOk()); };

    // No documents folder: the home folder, with no name typed.
    ASSERT_FALSE (home().getChildFile ("Documents").exists());
    editor->ccMapperUI.saveMidiMap();
    ASSERT_TRUE (runMessagesUntil ([]
                                   { return openDialog() != nullptr; }));
    EXPECT_EQ (openDialog()->getTitle(), "SAVE MIDI MAP");
    EXPECT_EQ (openDialog()->getBrowser().getFolder(), home());
    EXPECT_EQ (openDialog()->getBrowser().getFileName(), "");
    answerFileDialog ("map1");

    const auto mapFile = home().getChildFile ("map1.mpcc");
    EXPECT_TRUE (mapFile.existsAsFile());
    EXPECT_FALSE (home().getChildFile ("map1").exists());
    EXPECT_EQ (results, juce::Array<bool> ({ true }));
    const auto saved = mapFile.loadFileAsString();

    // The same name again, with the map changed meanwhile: asked, and only
    // the second answer replaces the file.
    mapper.lastReceivedCC = 9;
    mapper.learnParameter ("D_Drive");

    for (const auto* answer : { "Cancel", "Overwrite" })
    {
        editor->ccMapperUI.saveMidiMap();
        ASSERT_TRUE (runMessagesUntil ([]
                                       { return openDialog() != nullptr; }));
        answerFileDialog ("map1");
        ASSERT_TRUE (runMessagesUntil ([]
                                       { return openMessageWindow() != nullptr; }))
            << answer;
        EXPECT_EQ (openMessageWindow()->getTitle(), "File already exists");
        answerMessageWindow (answer);
        EXPECT_EQ (mapFile.loadFileAsString() == saved, juce::String (answer) == "Cancel") << answer;
    }

    // A folder of that name in the way, empty or not: nothing is asked, the
    // message tells why, and the folder stays.
    for (const auto holdsAFile : { false, true })
    {
        ASSERT_TRUE (home().getChildFile ("blocked.mpcc").createDirectory());

        if (holdsAFile)
        {
            ASSERT_TRUE (home().getChildFile ("blocked.mpcc").getChildFile ("kept").replaceWithText ("kept"));
        }

        editor->ccMapperUI.saveMidiMap();
        ASSERT_TRUE (runMessagesUntil ([]
                                       { return openDialog() != nullptr; }));
        answerFileDialog ("blocked");
        ASSERT_TRUE (runMessagesUntil ([]
                                       { return openMessageWindow() != nullptr; }));
        EXPECT_EQ (openMessageWindow()->getTitle(), "SAVE MIDI MAP");
        EXPECT_TRUE (openMessageWindow()->getMessage().contains ("A folder of that name is in the way.")) << openMessageWindow()->getMessage();
        answerMessageWindow ("OK");
        EXPECT_TRUE (home().getChildFile ("blocked.mpcc").isDirectory()) << holdsAFile;
        home().getChildFile ("blocked.mpcc").deleteRecursively();
    }

    // LOAD MIDI MAP starts there too and lists the map saved.
    mapper.clear();
    editor->ccMapperUI.loadMidiMap();
    ASSERT_TRUE (runMessagesUntil ([]
                                   { return openDialog() != nullptr; }));
    EXPECT_EQ (openDialog()->getTitle(), "LOAD MIDI MAP");
    EXPECT_EQ (openDialog()->getBrowser().getFolder(), home());
    EXPECT_TRUE (openDialog()->getBrowser().showsFilesLike (mapFile));
    EXPECT_FALSE (openDialog()->getBrowser().showsFilesLike (home().getChildFile ("map1.xml")));
    answerFileDialog ("map1.mpcc");
    EXPECT_EQ (mapper.getNumBindings(), 2);
    EXPECT_EQ (results, juce::Array<bool> ({ true, true, false, false, true }));

    mapFile.deleteFile();
}

// With a documents folder the map dialogs start there; cancelled, they
// change nothing and report nothing.
TEST_F (EditorOnScreen, MidiMapDialogsStartInTheDocumentsFolder)
{
    const auto documents = home().getChildFile ("Documents");
    ASSERT_TRUE (documents.createDirectory());
    processor->ccMapper.lastReceivedCC = 4;
    processor->ccMapper.learnParameter ("C_Drive");

    int results = 0;
    editor->ccMapperUI.onMapFileResult = [&results] (const juce::Result&)
    { ++results; };

    for (const auto saving : { false, true })
    {
        if (saving)
            editor->ccMapperUI.saveMidiMap();
        else
            editor->ccMapperUI.loadMidiMap();

        ASSERT_TRUE (runMessagesUntil ([]
                                       { return openDialog() != nullptr; }));
        EXPECT_EQ (openDialog()->getBrowser().getFolder(), documents);
        EXPECT_EQ (openDialog()->getBrowser().isSaving(), saving);
        answerFileDialog ({});
    }

    EXPECT_EQ (results, 0);
    EXPECT_EQ (processor->ccMapper.getNumBindings(), 1);
    documents.deleteRecursively();
}

// LOAD MIDI MAP with a file it cannot take says why in a message window over
// the editor, and the map stays as it was.
TEST_F (EditorOnScreen, AMidiMapLoadThatFailsSaysWhy)
{
    processor->ccMapper.lastReceivedCC = 4;
    processor->ccMapper.learnParameter ("C_Drive");

    const auto notXml = home().getChildFile ("notes.mpcc");
    const auto noMap = home().getChildFile ("other.mpcc");
    const auto fifo = home().getChildFile ("fifo.mpcc");
    ASSERT_TRUE (notXml.replaceWithText ("not a map at all"));
    ASSERT_TRUE (noMap.replaceWithText ("<?xml version=\"1.0\"?>\n<SOMETHING_ELSE/>\n"));
    ASSERT_TRUE (makeSpecialFile (SpecialFile::fifo, fifo));

    const struct
    {
        juce::File file;
        const char* failure;
    } cases[] = {
        { notXml, "The MIDI map file is not well-formed XML." },
        { noMap, "The file holds no MIDI map." },
        { fifo, "The MIDI map file could not be read." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFileName());
        editor->ccMapperUI.loadMidiMap();
        ASSERT_TRUE (runMessagesUntil ([]
                                       { return openDialog() != nullptr; }));
        answerFileDialog (c.file.getFileName());
        ASSERT_TRUE (runMessagesUntil ([]
                                       { return openMessageWindow() != nullptr; }));
        EXPECT_EQ (openMessageWindow()->getTitle(), "LOAD MIDI MAP");
        EXPECT_EQ (openMessageWindow()->getMessage(), juce::String (c.failure) + "\n\n" + c.file.getFullPathName());
        answerMessageWindow ("OK");
        EXPECT_EQ (processor->ccMapper.getNumBindings(), 1);
    }

    for (const auto& c : cases)
        c.file.deleteFile();
}
} // namespace
