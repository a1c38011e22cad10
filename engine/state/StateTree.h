#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The type of the parameter state tree, and of each parameter's entry in it.
extern const juce::Identifier stateTreeType; // "Tessaron"
extern const juce::Identifier parameterEntryType; // "PARAM"

// The parameter state tree made from the root element of a preset file or a
// state chunk for the value-tree state. It holds what the instrument reads
// from it and nothing else, in the shape the instrument writes, so that every
// chunk and preset saved from it is one that the preset reader takes
// (XmlParsing's preset limits) and that reads back the same:
// - The tree is of type stateTreeType, whatever the root's tag.
// - Of the root's attributes, the parts' sound names are kept, each cut to
//   the length of a name (limitNameLength); others are dropped.
// - When a new tree arrives, JUCE's parameter store takes the "value" of every
//   direct child whose "id" names a parameter, whatever the child's type, the
//   last such child winning. Only that last child is kept, as an entry of
//   parameterEntryType with its "id" and "value" alone: no other attribute
//   and no children of its own.
// - Every other child is dropped: one without an "id" or whose "id" names no
//   parameter, text, and one named like the chunk's appended elements
//   (output mode, sound names, controller map, preset name; letter case
//   ignored), of which the chunk reader has taken out the one it reads and
//   any other would be written into the next chunk before the real one and
//   be read in its place. Whatever else a file or chunk brought would be
//   saved again in every later chunk and preset.
// - The "value" of a child that names a parameter is read as a number with
//   the standard library (NumberParsing), never by JUCE's parser. A value
//   that is not a number ("nan") is dropped, so that the parameter takes its
//   default as for an entry without value, instead of reaching the voices
//   and the host; an infinite one is kept, and the parameter store holds it
//   at the end of the range.
juce::ValueTree makeStateTree (const juce::XmlElement& rootElement, const juce::AudioProcessorValueTreeState& state);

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
