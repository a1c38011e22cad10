#pragma once

#include "vorn/core/CCMapper.h"
#include "vorn/kit/dialogs/FileDialog.h"
#include "vorn/kit/dialogs/SaveMessages.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vorn
{
// Links the parameter controls to the controller map: serves the learn and
// forget requests of every MIDITarget it listens to, and loads, saves and
// clears MIDI map files. Message thread only.
//
// The dialogs open over the window of the owner component (FileDialog,
// SaveMessages) without blocking the message thread: loadMidiMap and
// saveMidiMap return at once, and the chosen file is handled by
// loadMidiMapFile or saveMidiMapFile when the dialog closes. They start in
// the user's documents folder, or in the home folder when there is none. A
// name saved without the map extension gets it, and an existing file is
// replaced only when the user agrees. A save or load that fails says why.
class CCMapperUIManager : public juce::ChangeListener
{
public:
    // The dialogs open in the window that holds dialogOwner (none: windows of
    // their own).
    explicit CCMapperUIManager (CCMapper* mapper, juce::Component* dialogOwner = nullptr);
    ~CCMapperUIManager() override;

    // Serves one request of the target that sent the message: its learn
    // request if set, else its forget request.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void loadMidiMap();
    void saveMidiMap();
    void clearMidiMap();

    // Closes the dialogs and message windows that are open.
    void closeDialogs();

    // Replaces the whole map with the bindings of a map file. A file that
    // cannot be read, is not well-formed XML or holds no MIDI map changes
    // nothing, and the result says why.
    juce::Result loadMidiMapFile (const juce::File& file);

    // Writes the map into the file (replacing it as a whole): an XML
    // declaration for UTF-8, no document type, then the map element. A
    // failed write gives the system's reason in systemReason when one is
    // asked for and the system gave one.
    juce::Result saveMidiMapFile (const juce::File& file, juce::String* systemReason = nullptr);

    // The file that a save writes for the name chosen in the dialog: the
    // name with the map extension, replacing any other extension.
    static juce::File withMapExtension (const juce::File& chosen);

    // Where the map dialogs start.
    static juce::File getMapFolder();

    // Called with the outcome of each load or save that a dialog started; the
    // owner may tell the user. Unset, nothing is shown but a failed save or
    // load.
    std::function<void (const juce::Result&)> onMapFileResult;

    FileDialog& getFileDialog() { return fileDialog; }
    SaveMessages& getSaveMessages() { return saveMessages; }

    static constexpr const char* mapExtension = "mpcc";
    static constexpr const char* mapFilePattern = "*.mpcc";

private:
    void loadChosenFile (const juce::File& file);
    void saveToChosenFile (const juce::File& chosen);
    void tellResult (const juce::Result& result);

    CCMapper* ccMapper;
    FileDialog fileDialog;
    SaveMessages saveMessages;

    JUCE_DECLARE_NON_COPYABLE (CCMapperUIManager)

};
} // namespace vorn
