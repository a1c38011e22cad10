#pragma once

#include <juce_core/juce_core.h>

// Text from outside reaches the XML that the instrument writes: preset and
// sound names come from file names, which may hold control characters or
// bytes that are no UTF-8, and names and values from chunks and files. JUCE
// writes such characters as character references ("&#1;") that XML 1.0
// forbids, so the document could never be read again. This is the one place
// where text is made fit for XML; every writer of the instrument's XML (state
// chunks, presets, sound files, map files) passes its element through it just
// before writing. File names themselves are never changed: the file is still
// found by the name it has on disk.
namespace XmlSafeText
{
// Replaces, in every attribute value and every text of the element and of
// all its descendants, each character that XML 1.0 cannot carry by U+FFFD,
// the replacement character: control characters other than tab, line feed
// and carriage return, surrogates, U+FFFE, U+FFFF, and what bytes that are no
// UTF-8 decode to. The document written from the element is then well-formed
// and reads back as the same element.
void makeElementSafe (juce::XmlElement& element);
} // namespace XmlSafeText
