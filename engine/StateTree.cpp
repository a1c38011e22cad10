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

juce::ValueTree copyStateWithCurrentValues (juce::AudioProcessorValueTreeState& state)
{
    static const juce::Identifier idProperty ("id");
    static const juce::Identifier valueProperty ("value");

    auto copy = state.state.createCopy();

    for (auto child : copy)
        if (const auto* value = state.getRawParameterValue (child.getProperty (idProperty).toString()))
            child.setProperty (valueProperty, value->load(), nullptr);

    return copy;
}
