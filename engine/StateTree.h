#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The parameter state tree made from the root element of a preset file or a
// state chunk, as juce::ValueTree::fromXml makes it, except for values that
// read as not-a-number ("nan"). When a new tree arrives, JUCE's parameter
// store takes the "value" of every direct child whose "id" names a parameter
// (whatever the child's type) and would hand such a value on to the parameter
// and from there to the voices and the host. The value is dropped instead, so
// the parameter takes its default, as for an entry that has no value.
juce::ValueTree makeStateTree (const juce::XmlElement& rootElement);
