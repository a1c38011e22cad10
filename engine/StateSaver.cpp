#include "engine/StateSaver.h"

#include "engine/StateChunkFormat.h"

StateSaver::StateSaver (juce::AudioProcessorValueTreeState& state, juce::MemoryBlock& destinationBlock)
    : destination (destinationBlock),
      // copyState takes the state's lock, so the tree is read whole even
      // while another thread replaces it, and it carries the newest
      // parameter values.
      xml (state.copyState().createXml())
{
}

StateSaver::~StateSaver()
{
    if (xml != nullptr)
        StateChunkFormat::write (*xml, destination);
}

void StateSaver::addIntChild (const juce::String& name, int value)
{
    if (xml != nullptr)
        xml->createNewChildElement (name)->setAttribute (name, value);
}

void StateSaver::addStringChild (const juce::String& name, const juce::String& text)
{
    if (xml != nullptr)
        xml->createNewChildElement (name)->setAttribute (name, text);
}

void StateSaver::addChildElement (std::unique_ptr<juce::XmlElement> element)
{
    if (xml != nullptr && element != nullptr)
        xml->addChildElement (element.release());
}
