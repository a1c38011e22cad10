/*
 * Builds the XML from the tree at once, but writes the destination only when the saver is
 * destroyed, so every add must come before it goes out of scope.
 */
#include "engine/state/StateSaver.h"

#include "engine/state/StateChunkFormat.h"
#include "vorn/core/XmlSafeText.h"

StateSaver::StateSaver (const juce::ValueTree& stateTree, juce::MemoryBlock& destinationBlock)
    : destination (destinationBlock),
      xml (stateTree.createXml())
{
}

StateSaver::~StateSaver()
{
    // A tree that gave no XML leaves the destination block as it was.
    if (xml == nullptr)
        return;

    XmlSafeText::makeElementSafe (*xml);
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
    // Release hands ownership to the root, which deletes the element with itself.
    if (xml != nullptr && element != nullptr)
        xml->addChildElement (element.release());
}
