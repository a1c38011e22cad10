#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The byte layout in which hosts keep the plug-in's state:
//
//   offset 0      4 bytes  "VC2!"
//   offset 4      4 bytes  text length L, unsigned, little-endian
//   offset 8      L bytes  the XML text in UTF-8 on one line, with no XML
//                          declaration and no document type
//   offset 8 + L  1 byte   zero
//
// This is the layout of JUCE's AudioProcessor::copyXmlToBinary, except that
// JUCE 7's version also writes an XML declaration before the element.
namespace StateChunkFormat
{
// Replaces the block's content with the chunk for the element.
void write (const juce::XmlElement& element, juce::MemoryBlock& destination);

// The element in a chunk, or none when the chunk is 8 bytes or shorter, does
// not start with the magic, has a length of 0, or its text (the first
// min (size - 8, L) bytes after the header, up to any zero byte) is not
// well-formed XML in UTF-8.
std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes);
} // namespace StateChunkFormat
