#include "engine/StateTree.h"

#include <cmath>

juce::ValueTree makeStateTree (const juce::XmlElement& rootElement)
{
    static const juce::Identifier valueProperty ("value");

    auto tree = juce::ValueTree::fromXml (rootElement);

    for (auto child : tree)
        if (std::isnan ((double) child.getProperty (valueProperty)))
            child.removeProperty (valueProperty, nullptr);

    return tree;
}

namespace
{
// A copy of one child of the live tree whose "value" is the parameter's
// current value. The live child's own "value" is never read: the framework's
// parameter store rewrites it on the message thread whenever a parameter
// moves, under a lock of its own that we cannot take. Its other properties
// ("id" and anything a preset brought along) are never written after the
// tree is built, so reading them beside that writer is safe.
juce::ValueTree copyParameterChild (const juce::ValueTree& child, const juce::Identifier& valueProperty, float currentValue)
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
    static const juce::Identifier idProperty ("id");
    static const juce::Identifier valueProperty ("value");

    const auto& live = state.state;
    juce::ValueTree copy (live.getType());
    copy.copyPropertiesFrom (live, nullptr);

    for (const auto& child : live)
    {
        if (const auto* value = state.getRawParameterValue (child.getProperty (idProperty).toString()))
            copy.appendChild (copyParameterChild (child, valueProperty, value->load()), nullptr);
        else
            copy.appendChild (child.createCopy(), nullptr);
    }

    return copy;
}
