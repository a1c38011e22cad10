/*
 * Checks that the controller-map load and save dialogs of the manager open without blocking, show
 * a file browser rooted in the home Documents folder that accepts .mpcc names and refuses .xml
 * ones, and change nothing when cancelled. Each dialog is opened, found through
 * openFileChooserDialog, inspected, then dismissed with result 0. A counter on onMapFileResult
 * shows that no result reaches the manager's callback for a cancel.
 */
#include "engine/processor/TessaronAudioProcessor.h"
#include "tests/UiTestSupport.h"
#include "vorn/kit/CCMapperUIManager.h"

#include <gtest/gtest.h>

namespace
{
using UiTestSupport::findInside;
using UiTestSupport::runMessagesUntil;
const auto openDialog = UiTestSupport::openFileChooserDialog;

// The dialogs open without blocking the message thread, start in the
// documents folder and, cancelled, change nothing. (Without zenity or kdialog
// on the machine these are JUCE's own dialog windows.)
TEST (MidiMapDialogs, OpenAsynchronouslyInTheDocumentsFolder)
{
    TessaronAudioProcessor processor;
    vorn::CCMapperUIManager manager (&processor.ccMapper);
    // One binding exists before the dialogs, so the final count of 1 shows that a cancel neither
    // loaded nor cleared a map.
    processor.ccMapper.lastReceivedCC = 4;
    processor.ccMapper.learnParameter ("C_Drive");

    const auto documents = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Documents");
    // The browser's root is compared with this folder, so it has to exist.
    ASSERT_TRUE (documents.createDirectory());

    int results = 0;
    manager.onMapFileResult = [&results] (const juce::Result&)
    { ++results; };

    const std::pair<std::function<void()>, juce::String> dialogs[] = {
        { [&manager]
          { manager.loadMidiMap(); },
          "LOAD MIDI MAP" },
        { [&manager]
          { manager.saveMidiMap(); },
          "SAVE MIDI MAP" },
    };

    for (const auto& [open, title] : dialogs)
    {
        open(); // returns at once
        ASSERT_TRUE (runMessagesUntil ([]
                                       { return openDialog() != nullptr; }))
            << title;

        auto* dialog = openDialog();
        EXPECT_EQ (dialog->getName(), title);

        auto* browser = findInside<juce::FileBrowserComponent> (*dialog);
        ASSERT_NE (browser, nullptr);
        EXPECT_EQ (browser->getRoot(), documents);
        EXPECT_TRUE (browser->isFileSuitable (documents.getChildFile ("studio.mpcc")));
        EXPECT_FALSE (browser->isFileSuitable (documents.getChildFile ("studio.xml")));

        dialog->exitModalState (0); // cancelled
        // Waiting for the dialog to close before the next opens keeps openDialog from finding the
        // old one.
        ASSERT_TRUE (runMessagesUntil ([]
                                       { return openDialog() == nullptr; }))
            << title;
    }

    EXPECT_EQ (results, 0);
    EXPECT_EQ (processor.ccMapper.getNumBindings(), 1);
}
} // namespace
