#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The parameter state tree made from the root element of a preset file or a
// state chunk, as juce::ValueTree::fromXml makes it, except for values that
// read as not-a-number ("nan"). When a new tree arrives, JUCE's parameter
// store takes the "value" of every direct child whose "id" names a parameter
// (whatever the child's type) and would hand such a value on to the parameter
// and from there to the voices and the host. The value is dropped instead, so
// the parameter takes its default, as for an entry that has no value.
juce::ValueTree makeStateTree (const juce::XmlElement& rootElement);

// A copy of the value-tree state's tree in which every child that names a
// parameter by its "id" holds that parameter's current value, in the form the
// framework's parameter store itself writes into the tree (the value in its
// own range). Unlike the store's copyState, this writes nothing into the live
// tree and so records nothing in the undo history: the state chunk and the
// presets are made from it on whatever thread asks for them. It never reads
// the live children's "value" properties, which the parameter store rewrites
// on the message thread under its own lock. Callers hold the processor's
// state lock, under which the tree is replaced and its root properties are
// written.
juce::ValueTree copyStateWithCurrentValues (juce::AudioProcessorValueTreeState& state);
