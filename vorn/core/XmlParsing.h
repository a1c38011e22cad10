#pragma once

#include "vorn/core/RegularFileReader.h"

#include <juce_core/juce_core.h>

#include <memory>

// Parsing of the XML that reaches the instrument from outside: state chunks,
// preset files, MIDI map files, sound files and the preferences file. Every
// one goes through expat (see ExpatDocumentReader), never through JUCE's
// XmlDocument, which trusts its input. A document that is not well-formed,
// or that goes beyond the limits below, gives no element.
namespace XmlParsing
{
// Far deeper than any document the instrument writes (three levels), and a
// bound on the recursion of the code that later walks or frees the tree.
constexpr int maximumNestingDepth = 64;

// Far more than any element the instrument writes holds (a sound has 34),
// and a bound on the work of adding attributes, which JUCE's element and
// value tree each look up among those already added.
constexpr int maximumAttributesPerElement = 1024;

// A preset that a MIDI program change selects is read on the audio thread,
// within the block (the editor's loads read it alike), so preset files are
// held to what the instrument writes, with room to spare: two levels (the
// state and one entry per parameter), 12 attributes on the state (the sound
// names) and 2 on an entry, 1,384 elements and attributes in all, and no
// entity declarations (whose expansion alone could take longer than a
// block). Work grows with the number of elements and attributes, and with
// the square of the attributes on one element. The cost of such a block is
// measured in bench/README.md.
constexpr int maximumPresetNestingDepth = 8;
constexpr int maximumPresetAttributesPerElement = 32;
constexpr int maximumPresetItems = 4096; // elements, attributes and texts

// Parses the text in the bytes as UTF-8 whatever it declares; the text ends
// at the first zero byte if there is one (as JUCE's strings end there). For
// the text inside a state chunk.
std::unique_ptr<juce::XmlElement> parseUtf8 (const char* data, size_t numBytes);

// Parses a whole document in the encoding its byte-order mark gives, or
// else its declaration: UTF-8 (also when nothing is declared), UTF-16,
// ISO-8859-1 or US-ASCII. Other encodings are refused.
std::unique_ptr<juce::XmlElement> parseDocument (const void* data, size_t numBytes);

// Parses a whole file as parseDocument does, a preset file within the
// preset limits. A file that readRegularFile refuses for its kind (missing,
// unreadable, no regular file, too large) gives no element.
std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, FileKind kind);

// Parses the contents of a file that JUCE itself will read afterwards (the
// properties file), giving an element only where JUCE's reader and this one
// see the same document: UTF-16 after a byte-order mark and otherwise UTF-8
// whatever is declared, as JUCE decodes files, and with no document type
// declaration and no processing instruction, markup that JUCE's reader
// misreads or on which it never returns.
std::unique_ptr<juce::XmlElement> parseForFrameworkReader (const juce::MemoryBlock& contents);
} // namespace XmlParsing
