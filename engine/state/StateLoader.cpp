/*
 * Hands out the chunk's appended children by detaching them from the parsed XML. On destruction,
 * it turns whatever remains into the value-tree state's new tree. A second read of the same name
 * finds the next child tagged with it.
 */
#include "engine/state/StateLoader.h"

#include "engine/state/StateTree.h"
#include "vorn/core/NumberParsing.h"
#include "vorn/core/SharedConstants.h"

StateLoader::StateLoader (juce::AudioProcessorValueTreeState& stateToRestore, std::unique_ptr<juce::XmlElement> chunkXml)
    : state (stateToRestore),
      xml (std::move (chunkXml))
{
}

StateLoader::~StateLoader()
{
    // Without XML, the current parameter state is left as it was.
    if (xml != nullptr)
        state.replaceState (makeStateTree (*xml, state));
}

int StateLoader::readIntChild (const juce::String& name, int defaultValue)
{
    if (const auto child = takeChild (name))
        return NumberParsing::parseInt (child->getStringAttribute (name));

    return defaultValue;
}

juce::String StateLoader::readStringChild (const juce::String& name, const juce::String& defaultValue)
{
    if (const auto child = takeChild (name))
        return child->getStringAttribute (name);

    return defaultValue;
}

std::unique_ptr<juce::XmlElement> StateLoader::takeMidiMapElement()
{
    return takeChild (midiMapTagName);
}

std::unique_ptr<juce::XmlElement> StateLoader::takeChild (const juce::String& name)
{
    if (xml == nullptr)
        return {};

    // Compared here rather than with XmlElement::getChildByName, which asserts
    // in debug builds when only the letter case differs.
    for (auto* child : xml->getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase (name))
        {
            // False keeps the child alive, so ownership passes to the returned pointer. Returning
            // at once means the loop never steps past the child it removed.
            xml->removeChildElement (child, false);
            return std::unique_ptr<juce::XmlElement> (child);
        }
    }

    return {};
}
