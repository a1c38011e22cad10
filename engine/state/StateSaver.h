#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Writes the plug-in state chunk. Built on a copy of the state tree that
// holds the current parameter values (copyStateWithCurrentValues), it starts
// from that tree's XML; the add functions append elements
// after its last child; the destructor makes the XML's text safe to write
// (XmlSafeText) and wraps it into the destination block in the chunk layout
// (StateChunkFormat), replacing what the block held.
class StateSaver
{
public:
    StateSaver (const juce::ValueTree& stateTree, juce::MemoryBlock& destination);
    ~StateSaver();

    StateSaver (const StateSaver&) = delete;
    StateSaver& operator= (const StateSaver&) = delete;

    // An element tagged with the name, whose attribute of the same name holds
    // the integer as decimal text.
    void addIntChild (const juce::String& name, int value);

    // An element tagged with the name, whose attribute of the same name holds
    // the text.
    void addStringChild (const juce::String& name, const juce::String& text);

    // Appends a ready element; a null one is ignored.
    void addChildElement (std::unique_ptr<juce::XmlElement> element);

private:
    juce::MemoryBlock& destination;
    std::unique_ptr<juce::XmlElement> xml;
};
