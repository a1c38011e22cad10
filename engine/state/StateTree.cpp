#include "engine/state/StateTree.h"

#include "engine/parameters/ParameterSet.h"
#include "vorn/core/NameLength.h"
#include "vorn/core/NumberParsing.h"
#include "vorn/core/SharedConstants.h"

#include <cmath>
#include <map>

namespace
{
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");

bool isAppendedChunkElement (const juce::String& tag)
{
    if (tag.equalsIgnoreCase (outputModeElementName) || tag.equalsIgnoreCase (presetNameElementName) || tag.equalsIgnoreCase (midiMapTagName))
        return true;

    if (! tag.endsWithIgnoreCase (soundNameSuffixText))
        return false;

    for (int part = 0; part < numParts; ++part)
        if (tag.equalsIgnoreCase (getPartName (part) + "_" + soundNameSuffixText))
            return true;

    return false;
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

using ChildrenByID = std::map<juce::String, const juce::XmlElement*>;

// For each parameter, the last child that names it.
ChildrenByID findLastChildOfEachParameter (const juce::XmlElement& root, const juce::AudioProcessorValueTreeState& state)
{
    ChildrenByID last;

    for (const auto* child : root.getChildIterator())
    {
        const auto id = getParameterIDOf (*child, state);

        if (id.isNotEmpty() && mayBeKept (*child))
            last[id] = child;
    }

    return last;
}

// The child's type and "id", and its "value" read as a number: all that the
// parameter store reads. Other attributes and the child's own children are
// left behind.
juce::ValueTree makeParameterChild (const juce::XmlElement& child, const juce::String& parameterID)
{
    juce::ValueTree tree (child.getTagName());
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
    juce::ValueTree tree (rootElement.getTagName());

    for (int i = 0; i < rootElement.getNumAttributes(); ++i)
        tree.setProperty (rootElement.getAttributeName (i), limitNameLength (rootElement.getAttributeValue (i)), nullptr);

    const auto lastOfEachParameter = findLastChildOfEachParameter (rootElement, state);

    for (const auto* child : rootElement.getChildIterator())
    {
        const auto parameterID = getParameterIDOf (*child, state);

        if (parameterID.isNotEmpty() && mayBeKept (*child) && lastOfEachParameter.at (parameterID) == child)
            tree.appendChild (makeParameterChild (*child, parameterID), nullptr);
    }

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
