#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The parameter state tree made from the root element of a preset file or a
// state chunk, as juce::ValueTree::fromXml makes it, except for PARAM values
// that read as not-a-number ("nan"): JUCE's parameter store would hand such a
// value on to the parameter and from there to the voices and the host, so the
// value is dropped and the parameter takes its default, as for a PARAM
// element that has no value.
juce::ValueTree makeStateTree (const juce::XmlElement& rootElement);
