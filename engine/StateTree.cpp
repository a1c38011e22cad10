#include "engine/StateTree.h"

#include <cmath>

juce::ValueTree makeStateTree (const juce::XmlElement& rootElement)
{
    static const juce::Identifier parameterType ("PARAM");
    static const juce::Identifier valueProperty ("value");

    auto tree = juce::ValueTree::fromXml (rootElement);

    for (auto child : tree)
        if (child.hasType (parameterType) && std::isnan ((double) child.getProperty (valueProperty)))
            child.removeProperty (valueProperty, nullptr);

    return tree;
}
