#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Reads the plug-in state chunk. Built on the value-tree state and the XML
// parsed from the chunk, its read functions take the appended elements out of
// the XML one by one; the destructor makes what is left (the root with its
// attributes and the parameters' entries; makeStateTree drops the rest) the
// new tree of the value-tree state, so a readable chunk always replaces the
// parameter state.
class StateLoader
{
public:
    StateLoader (juce::AudioProcessorValueTreeState& state, std::unique_ptr<juce::XmlElement> chunkXml);
    ~StateLoader();

    StateLoader (const StateLoader&) = delete;
    StateLoader& operator= (const StateLoader&) = delete;

    // The first child tagged with the name (letter case ignored) is removed
    // and its attribute of that name returned: a missing or non-numeric
    // attribute reads as 0, a missing text attribute as empty text. Without
    // such a child the default is returned. Further children of that name
    // are dropped when the state tree is made (makeStateTree).
    int readIntChild (const juce::String& name, int defaultValue);
    juce::String readStringChild (const juce::String& name, const juce::String& defaultValue);

    // Detaches and returns the first child tagged as the controller map
    // (letter case ignored), or nothing.
    std::unique_ptr<juce::XmlElement> takeMidiMapElement();

private:
    std::unique_ptr<juce::XmlElement> takeChild (const juce::String& name);

    juce::AudioProcessorValueTreeState& state;
    std::unique_ptr<juce::XmlElement> xml;
};
