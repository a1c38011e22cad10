#pragma once

#include "vorn/core/CCMapper.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vorn
{
// Links the parameter controls to the controller map: serves the learn and
// forget requests of every MIDITarget it listens to, and loads, saves and
// clears MIDI map files. Message thread only.
//
// The dialogs are asynchronous (a modal loop on the plug-in's message thread
// could block the host): loadMidiMap and saveMidiMap return at once, and the
// chosen file is handled by loadMidiMapFile or saveMidiMapFile when the
// dialog closes.
class CCMapperUIManager : public juce::ChangeListener
{
public:
    explicit CCMapperUIManager (CCMapper* mapper);
    ~CCMapperUIManager() override;

    // Serves one request of the target that sent the message: its learn
    // request if set, else its forget request.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void loadMidiMap();
    void saveMidiMap();
    void clearMidiMap();

    // Replaces the whole map with the bindings of a map file. A file that
    // cannot be read, is not well-formed XML or holds no MIDI map changes
    // nothing, and the result says why.
    juce::Result loadMidiMapFile (const juce::File& file);

    // Writes the map into the file (replacing it as a whole): an XML
    // declaration for UTF-8, no document type, then the map element.
    juce::Result saveMidiMapFile (const juce::File& file);

    // Called with the outcome of each load or save that a dialog started; the
    // owner may tell the user. Unset, nothing is shown.
    std::function<void (const juce::Result&)> onMapFileResult;

    static constexpr const char* mapFilePattern = "*.mpcc";

private:
    void launchChooser (const juce::String& title, int flags, std::function<juce::Result (const juce::File&)> handleFile);

    CCMapper* ccMapper;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_WEAK_REFERENCEABLE (CCMapperUIManager)
};
} // namespace vorn
