/*
 * Tests how on-screen MIDI targets and the processor's CC map work together. A knob and a button
 * ask for a binding through their mapping menu. The manager hears their change message and writes
 * or removes the binding, and the fixture reads the map back as text. Further tests save maps to
 * files and load them back, and check refusal of unwritable, cut-short, malformed, oversize and
 * special files. They also check the extension a chosen name gets, and how the documents and
 * desktop folders come from the XDG user-dirs list.
 */
#include "engine/processor/TessaronAudioProcessor.h"
#include "tests/FileSizeLimit.h"
#include "tests/SpecialFiles.h"
#include "vorn/core/SharedConstants.h"
#include "vorn/kit/CCMapperUIManager.h"
#include "vorn/kit/ParameterControlFactories.h"
#include "vorn/kit/dialogs/UserDocumentsFolder.h"

#include <gtest/gtest.h>

namespace
{
class CCMapperUIManagerTest : public ::testing::Test
{
protected:
    // Each target carries its parameter's ID, which becomes the binding's identifier, and reports
    // its requests to the manager as a change listener.
    void SetUp() override
    {
        knob->parameterID = cutoffID;
        knob->addChangeListener (&manager);
        button->parameterID = loopID;
        button->addChangeListener (&manager);
    }

    // What the map holds: each binding as "identifier=controller", in order.
    juce::String bindings() const
    {
        juce::StringArray result;

        // Each child's type is the parameter ID and its ccPropertyName property the controller, so
        // a knob bound to 20 reads as "<cutoffID>=20"; children keep the map's own order.
        for (const auto& child : processor.ccMapper.copyMapTree())
            result.add (child.getType().toString() + "=" + child.getProperty (ccPropertyName).toString());

        return result.joinIntoString (" ");
    }

    // Learning takes two steps: the menu choice only marks the target, and the binding is written
    // when dispatchPendingMessages delivers the pending change message to the manager, which binds
    // the value set in lastReceivedCC beforehand.
    void learn (vorn::MIDITarget& target, int controller)
    {
        processor.ccMapper.lastReceivedCC = controller;
        target.handleMappingMenuResult (vorn::MIDITarget::assignToLastCCItem);
        target.dispatchPendingMessages();
    }

    juce::File fileInHome (const juce::String& name) const
    {
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (name);
    }

    // processor must be declared before manager, which is built from a pointer to
    // processor.ccMapper, because members are initialised in declaration order.
    TessaronAudioProcessor processor;
    vorn::CCMapperUIManager manager { &processor.ccMapper };
    std::unique_ptr<vorn::VornKnob> knob = vorn::createKnob (juce::Colours::red);
    std::unique_ptr<vorn::VornButton> button = vorn::createButton ("LOOP", juce::Colours::red);
    const juce::String cutoffID = getPartParameterID ("Cutoff", 0);
    const juce::String loopID = getPartParameterID ("Pitch_Env_Loop", 0);
};

TEST_F (CCMapperUIManagerTest, ServesLearnAndForgetRequests)
{
    learn (*knob, 20);
    learn (*button, 21);
    EXPECT_EQ (bindings(), cutoffID + "=20 " + loopID + "=21");
    // The served request is cleared, so a later change message does not bind again.
    EXPECT_FALSE (knob->learnRequest);

    learn (*knob, 7); // rebinds in place
    EXPECT_EQ (bindings(), cutoffID + "=7 " + loopID + "=21");

    knob->handleMappingMenuResult (vorn::MIDITarget::clearCCMappingItem);
    knob->dispatchPendingMessages();
    EXPECT_EQ (bindings(), loopID + "=21");
    EXPECT_FALSE (knob->forgetRequest);

    // Forgetting an unbound parameter and a dismissed menu change nothing.
    knob->handleMappingMenuResult (vorn::MIDITarget::clearCCMappingItem);
    knob->handleMappingMenuResult (0);
    knob->dispatchPendingMessages();
    EXPECT_EQ (bindings(), loopID + "=21");
}

// Both requests pending at one delivery: the learn request is served first,
// the forget request at the next delivery.
TEST_F (CCMapperUIManagerTest, ServesOneRequestPerDeliveryLearnFirst)
{
    processor.ccMapper.lastReceivedCC = 33;
    knob->handleMappingMenuResult (vorn::MIDITarget::clearCCMappingItem);
    knob->handleMappingMenuResult (vorn::MIDITarget::assignToLastCCItem);
    // One delivery serves the learn request although the forget choice came first, binding CC 33.
    knob->dispatchPendingMessages();

    EXPECT_EQ (bindings(), cutoffID + "=33");
    // The forget request survives that delivery and needs another change message before it is
    // served.
    EXPECT_TRUE (knob->forgetRequest);

    knob->sendChangeMessage();
    knob->dispatchPendingMessages();
    EXPECT_TRUE (bindings().isEmpty());
    EXPECT_FALSE (knob->forgetRequest);
}

// A request made while the target has no listener waits, unannounced, for the
// next message that reaches one.
TEST_F (CCMapperUIManagerTest, RequestWithoutListenerWaits)
{
    knob->removeChangeListener (&manager);
    learn (*knob, 5);
    // With no listener the dispatched message reaches nobody, so the flag stays set and the map
    // stays empty.
    EXPECT_TRUE (knob->learnRequest);
    EXPECT_TRUE (bindings().isEmpty());

    knob->addChangeListener (&manager);
    // This message carries no request of its own; the manager serves the learn flag left from
    // before.
    knob->sendChangeMessage();
    knob->dispatchPendingMessages();
    EXPECT_EQ (bindings(), cutoffID + "=5");
}

TEST_F (CCMapperUIManagerTest, SavesClearsAndLoadsMapFiles)
{
    learn (*knob, 20);
    learn (*button, 21);
    const auto full = fileInHome ("full.mpcc");
    const auto empty = fileInHome ("empty.mpcc");

    ASSERT_TRUE (manager.saveMidiMapFile (full).wasOk());

    const auto written = full.loadFileAsString();
    // The declaration is followed by a blank line, and lines end in CR LF.
    EXPECT_TRUE (written.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Tessaron_MIDI_MAP>\r\n")) << written;
    EXPECT_FALSE (written.contains ("<!DOCTYPE"));
    // Each binding is written as an empty element named by the parameter ID, with the controller
    // in a cc attribute.
    EXPECT_TRUE (written.contains ("<" + cutoffID + " cc=\"20\"/>"));

    manager.clearMidiMap();
    EXPECT_TRUE (bindings().isEmpty());
    ASSERT_TRUE (manager.saveMidiMapFile (empty).wasOk());
    // An empty map still writes its root element, so loading that file clears a map.
    EXPECT_TRUE (empty.loadFileAsString().contains ("<Tessaron_MIDI_MAP/>"));

    learn (*knob, 99); // dropped by the load: the file replaces the whole map
    ASSERT_TRUE (manager.loadMidiMapFile (full).wasOk());
    EXPECT_EQ (bindings(), cutoffID + "=20 " + loopID + "=21");

    ASSERT_TRUE (manager.loadMidiMapFile (empty).wasOk());
    EXPECT_TRUE (bindings().isEmpty());
}

TEST_F (CCMapperUIManagerTest, ASaveThatCannotBeWrittenSaysSo)
{
    learn (*knob, 20);
    juce::String systemReason;
    // The parent folder does not exist, so the write fails; the optional systemReason pointer
    // receives the operating system's text for the error.
    const auto result = manager.saveMidiMapFile (fileInHome ("no such folder").getChildFile ("map.mpcc"), &systemReason);

    EXPECT_TRUE (result.failed());
    EXPECT_EQ (systemReason, "No such file or directory");
    // A failed save leaves the bindings untouched.
    EXPECT_EQ (bindings(), cutoffID + "=20");
}

// A map whose write the disk cuts short keeps the old file, byte for byte,
// with nothing beside it, and gives the reason.
TEST_F (CCMapperUIManagerTest, AWriteCutShortKeepsTheOldMap)
{
    learn (*knob, 20);
    learn (*button, 21);
    const auto folder = fileInHome ("maps");
    const auto file = folder.getChildFile ("live.mpcc");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (file.replaceWithText ("<Tessaron_MIDI_MAP/>"));
    juce::String systemReason;
    auto result = juce::Result::ok();

    {
        // The limit holds only inside this block, so the checks below read the file without it;
        // the expected text is longer, since the declaration, blank line and opening root tag
        // alone are 61 characters.
        FileSizeLimit limit (60);
        result = manager.saveMidiMapFile (file, &systemReason);
    }

    EXPECT_EQ (result.getErrorMessage(), "The MIDI map file could not be written.");
    EXPECT_EQ (systemReason, fileSizeLimitReason);
    EXPECT_EQ (file.loadFileAsString(), "<Tessaron_MIDI_MAP/>");
    // Only live.mpcc remains in the folder, so no partial or temporary file is left beside it.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    folder.deleteRecursively();
}

// A name chosen in the save dialog gets the map extension, as preset and
// sound names get theirs; what follows a point in the name stays.
TEST (CCMapperUIManager, SavedMapsGetTheMapExtension)
{
    const juce::File folder ("/maps");
    const std::pair<const char*, const char*> cases[] = {
        { "map1", "map1.mpcc" },
        { "map1.mpcc", "map1.mpcc" },
        { "Live.MPCC", "Live.MPCC" },
        { "map1.xml", "map1.xml.mpcc" },
        { "v1.2", "v1.2.mpcc" },
    };

    // A bare name gains .mpcc, .mpcc in any letter case is kept, and any other suffix such as .xml
    // or .2 stays with .mpcc appended.
    for (const auto& [chosen, written] : cases)
        EXPECT_EQ (vorn::CCMapperUIManager::withMapExtension (folder.getChildFile (chosen)), folder.getChildFile (written)) << chosen;
}

// A file that is not a map, or not even XML, changes nothing and says why.
TEST_F (CCMapperUIManagerTest, BadMapFilesChangeNothing)
{
    learn (*knob, 20);
    const auto before = bindings();

    // Far deeper than the reader takes, within the size of a map file.
    juce::String deepNesting;
    // 1000 nested opening tags exceed the depth the reader accepts while staying far under the
    // size limit checked below.
    for (int i = 0; i < 1000; ++i)
        deepNesting << "<" << midiMapTagName << ">";

    const juce::String validMap = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tessaron_MIDI_MAP><C_Drive cc=\"1\"/></Tessaron_MIDI_MAP>";

    struct Case
    {
        const char* name;
        juce::MemoryBlock content;
        const char* reason;
    };

    const auto text = [] (const juce::String& s)
    { return juce::MemoryBlock (s.toRawUTF8(), s.getNumBytesAsUTF8()); };
    const unsigned char binaryBytes[] = { 0x00, 0xff, 0xfe, 0x3c, 0x80, 0x01, 0xc0, 0xaf, 0x00, 0x3e };

    // Each case gives the file name, its bytes and a phrase the error must contain; "truncated"
    // ends just after cc="1 inside the attribute value, and "unclosed" drops the closing tag.
    const Case cases[] = {
        { "malformed", text ("<Tessaron_MIDI_MAP><C_Drive cc=\"1\"></Tessaron_MIDI_MAP>"), "not well-formed" },
        { "truncated", text (validMap.substring (0, validMap.indexOf ("cc=\"1") + 5)), "not well-formed" },
        { "unclosed", text (validMap.substring (0, validMap.lastIndexOf ("</"))), "not well-formed" },
        { "binary", juce::MemoryBlock (binaryBytes, sizeof (binaryBytes)), "not well-formed" },
        { "nested", text (deepNesting), "not well-formed" },
        { "wrong tag", text ("<TESSARON_SOUND Level=\"0.5\"/>"), "no MIDI map" },
        { "blank", text (" \r\n"), "not well-formed" },
    };

    for (const auto& c : cases)
    {
        const auto file = fileInHome (juce::String (c.name) + ".mpcc");
        // The content is written as raw bytes, so the binary case keeps its zero bytes.
        ASSERT_TRUE (file.replaceWithData (c.content.getData(), c.content.getSize()));

        const auto result = manager.loadMidiMapFile (file);
        EXPECT_TRUE (result.failed()) << c.name;
        EXPECT_TRUE (result.getErrorMessage().contains (c.reason)) << c.name << ": " << result.getErrorMessage();
        // After every refusal the map still holds only the binding learnt at the start.
        EXPECT_EQ (bindings(), before) << c.name;
    }

    EXPECT_TRUE (manager.loadMidiMapFile (fileInHome ("missing.mpcc")).failed());

    const auto huge = fileInHome ("huge.mpcc");
    // 2 << 20 adds 2,097,152 spaces, so a well-formed map is padded past the size the reader
    // accepts.
    ASSERT_TRUE (huge.replaceWithText (validMap + juce::String::repeatedString (" ", 2 << 20)));
    EXPECT_TRUE (manager.loadMidiMapFile (huge).getErrorMessage().contains ("too large"));
    EXPECT_EQ (bindings(), before);

    // Chosen in the dialog: refused at once, whatever size a device reports.
    for (const auto& special : specialFileCases)
    {
        const auto file = fileInHome ("special.mpcc");
        // Each special kind is made at the .mpcc path and must be refused as unreadable, then
        // removed so that the next kind can be made there.
        ASSERT_TRUE (makeSpecialFile (special.kind, file)) << special.name;
        EXPECT_TRUE (manager.loadMidiMapFile (file).getErrorMessage().contains ("could not be read")) << special.name;
        EXPECT_EQ (bindings(), before) << special.name;
        file.deleteRecursively();
    }

    // A map tag in other letter case is a map.
    const auto otherCase = fileInHome ("other case.mpcc");
    ASSERT_TRUE (otherCase.replaceWithText ("<tessaron_midi_map><C_Drive cc=\"1\"/></tessaron_midi_map>"));
    // The root tag is matched ignoring case, and this load replaces the learnt cutoff binding with
    // C_Drive=1.
    EXPECT_TRUE (manager.loadMidiMapFile (otherCase).wasOk());
    EXPECT_EQ (bindings(), juce::String ("C_Drive=1"));
}

// Dialogs start in the documents folder of the XDG user directories, and
// offer the desktop folder of the same list.
TEST (UserDocumentsFolder, FollowsTheXdgUserDirectories)
{
    const juce::File home ("/home/someone");
    const auto documents = [&home] (const juce::String& text)
    { return vorn::parseUserDirsEntry (text, "XDG_DOCUMENTS_DIR", home); };

    // Only the requested key counts, not the first entry, and a leading $HOME is replaced by the
    // given home.
    EXPECT_EQ (documents ("# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"), home.getChildFile ("Dokumente"));
    EXPECT_EQ (vorn::parseUserDirsEntry ("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", "XDG_DESKTOP_DIR", home),
               home.getChildFile ("Schreibtisch"));
    // Spaces around the equals sign are accepted, and an absolute path is taken as it stands.
    EXPECT_EQ (documents ("XDG_DOCUMENTS_DIR = \"/data/docs\""), juce::File ("/data/docs"));
    EXPECT_EQ (documents ("XDG_DOCUMENTS_DIR=\"$HOME\""), home);
    // A relative path, a key that only starts with the wanted one, and empty text all give the
    // empty File, meaning no entry.
    EXPECT_EQ (documents ("XDG_DOCUMENTS_DIR=\"relative\""), juce::File());
    EXPECT_EQ (documents ("XDG_DOCUMENTS_DIRT=\"/x\""), juce::File());
    EXPECT_EQ (documents (""), juce::File());

    // The environment of the tests: a temporary home without user-dirs.dirs.
    const auto testHome = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto configFolder = testHome.getChildFile (".config");

    // The checks below assume the environment does not set XDG_DOCUMENTS_DIR.
    if (juce::SystemStats::getEnvironmentVariable ("XDG_DOCUMENTS_DIR", {}).isEmpty())
    {
        // Without user-dirs.dirs, the documents folder falls back to Documents in the home folder.
        EXPECT_EQ (vorn::getUserDocumentsFolder(), testHome.getChildFile ("Documents"));

        ASSERT_TRUE (configFolder.createDirectory());
        ASSERT_TRUE (configFolder.getChildFile ("user-dirs.dirs").replaceWithText ("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n"));
        EXPECT_EQ (vorn::getUserDocumentsFolder(), testHome.getChildFile ("Papers"));

        // Only a regular file is read: the dialog opens in the default folder.
        for (const auto& special : specialFileCases)
        {
            ASSERT_TRUE (makeSpecialFile (special.kind, configFolder.getChildFile ("user-dirs.dirs"))) << special.name;
            EXPECT_EQ (vorn::getUserDocumentsFolder(), testHome.getChildFile ("Documents")) << special.name;
            EXPECT_EQ (vorn::getUserDesktopFolder(), testHome.getChildFile ("Desktop")) << special.name;
        }

        // Removed so that later tests see the home without it.
        configFolder.getChildFile ("user-dirs.dirs").deleteRecursively();
    }
}
} // namespace
