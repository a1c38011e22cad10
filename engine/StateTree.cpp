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
