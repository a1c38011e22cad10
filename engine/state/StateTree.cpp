#include "engine/state/StateTree.h"

#include "engine/parameters/ParameterSet.h"
#include "vorn/core/NameLength.h"
#include "vorn/core/NumberParsing.h"
#include "vorn/core/SharedConstants.h"

#include <cmath>
#include <map>
#include <vector>

const juce::Identifier stateTreeType ("Tessaron");
const juce::Identifier parameterEntryType ("PARAM");

namespace
{
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");

// Whether the name is one part's sound-name key. The suffix is tested first:
// every child of a state is asked, and few are sound names.
bool isPartSoundNameKey (const juce::String& name, bool ignoringCase)
{
    if (! name.endsWithIgnoreCase (soundNameSuffixText))
        return false;

    for (int part = 0; part < numParts; ++part)
    {
        const auto key = getPartParameterID (soundNameSuffixText, part);

        if (ignoringCase ? name.equalsIgnoreCase (key) : name == key)
            return true;
    }

    return false;
}

bool isAppendedChunkElement (const juce::String& tag)
{
    return tag.equalsIgnoreCase (outputModeElementName) || tag.equalsIgnoreCase (presetNameElementName)
           || tag.equalsIgnoreCase (midiMapTagName) || isPartSoundNameKey (tag, true);
}

// Text, and elements named like the chunk's own, are never kept.
bool mayBeKept (const juce::XmlElement& child)
{
    return ! child.isTextElement() && ! isAppendedChunkElement (child.getTagName());
}

juce::String getParameterIDOf (const juce::XmlElement& child, const juce::AudioProcessorValueTreeState& state)
{
    const auto id = child.getStringAttribute (idProperty.toString());
    return state.getParameter (id) != nullptr ? id : juce::String();
}

// A child that names a parameter and may be kept, with that parameter.
struct ParameterChild
{
    const juce::XmlElement* element;
    juce::String parameterID;
};

// The children that name a parameter and may be kept, in document order;
// each parameter is looked up once per child.
std::vector<ParameterChild> findParameterChildren (const juce::XmlElement& root, const juce::AudioProcessorValueTreeState& state)
{
    std::vector<ParameterChild> found;

    for (const auto* child : root.getChildIterator())
    {
        auto id = getParameterIDOf (*child, state);

        if (id.isNotEmpty() && mayBeKept (*child))
            found.push_back ({ child, std::move (id) });
    }

    return found;
}

// For each parameter, the last child that names it.
std::map<juce::String, const juce::XmlElement*> findLastChildOfEachParameter (const std::vector<ParameterChild>& children)
{
    std::map<juce::String, const juce::XmlElement*> last;

    for (const auto& child : children)
        last[child.parameterID] = child.element;

    return last;
}

// The child's "id", and its "value" read as a number: all that the
// parameter store reads. Other attributes and the child's own children are
// left behind.
juce::ValueTree makeParameterChild (const juce::XmlElement& child, const juce::String& parameterID)
{
    juce::ValueTree tree (parameterEntryType);
    tree.setProperty (idProperty, parameterID, nullptr);

    if (child.hasAttribute (valueProperty.toString()))
    {
        const auto value = NumberParsing::parseDouble (child.getStringAttribute (valueProperty.toString()));

        if (! std::isnan (value))
            tree.setProperty (valueProperty, value, nullptr);
    }

    return tree;
}
} // namespace

juce::ValueTree makeStateTree (const juce::XmlElement& rootElement, const juce::AudioProcessorValueTreeState& state)
{
    juce::ValueTree tree (stateTreeType);

    for (int i = 0; i < rootElement.getNumAttributes(); ++i)
    {
        const auto& name = rootElement.getAttributeName (i);

        if (isPartSoundNameKey (name, false))
            tree.setProperty (name, limitNameLength (rootElement.getAttributeValue (i)), nullptr);
    }

    const auto children = findParameterChildren (rootElement, state);
    const auto lastOfEachParameter = findLastChildOfEachParameter (children);

    for (const auto& child : children)
        if (lastOfEachParameter.at (child.parameterID) == child.element)
            tree.appendChild (makeParameterChild (*child.element, child.parameterID), nullptr);

    return tree;
}

namespace
{
// A copy of one child of the live tree whose "value" is the parameter's
// current value. The live child's own "value" is never read: the framework's
// parameter store rewrites it on the message thread whenever a parameter
// moves, under a lock of its own that we cannot take. Its other properties
// (its "id") are never written after the tree is built, so reading them
// beside that writer is safe.
juce::ValueTree copyParameterChild (const juce::ValueTree& child, float currentValue)
{
    juce::ValueTree copy (child.getType());

    for (int i = 0; i < child.getNumProperties(); ++i)
    {
        const auto name = child.getPropertyName (i);

        if (name != valueProperty)
            copy.setProperty (name, child.getProperty (name), nullptr);
    }

    copy.setProperty (valueProperty, currentValue, nullptr);
    return copy;
}
} // namespace

juce::ValueTree copyStateWithCurrentValues (juce::AudioProcessorValueTreeState& state)
{
    const auto& live = state.state;
    juce::ValueTree copy (live.getType());
    copy.copyPropertiesFrom (live, nullptr);

    for (const auto& child : live)
    {
        if (const auto* value = state.getRawParameterValue (child.getProperty (idProperty).toString()))
            copy.appendChild (copyParameterChild (child, value->load()), nullptr);
        else
            copy.appendChild (child.createCopy(), nullptr);
    }

    return copy;
}
