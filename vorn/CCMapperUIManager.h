#pragma once

#include "engine/CCMapper.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorn
{
// Links the parameter controls to the controller map: serves the learn and
// forget requests of every MIDITarget it listens to, and loads, saves and
// clears MIDI map files.
class CCMapperUIManager : public juce::ChangeListener
{
public:
    explicit CCMapperUIManager (CCMapper* mapper);
    ~CCMapperUIManager() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void loadMidiMap();
    void saveMidiMap();
    void clearMidiMap();

private:
    CCMapper* ccMapper;
};
} // namespace vorn
