#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Parsing of the XML that reaches the instrument from outside: state chunks,
// preset files and MIDI map files. JUCE's XmlDocument trusts its input; these
// functions first check that the text is well-formed UTF-8 and that its markup
// is safe for that parser (see XmlMarkupScanner), and give no element for text
// that fails, as for any other text that is not well-formed XML.
namespace XmlParsing
{
// Deeper than any document the instrument writes (three levels), and shallow
// enough for the parser's recursion on any thread's stack.
constexpr int maximumNestingDepth = 64;

// True when the bytes are UTF-8 as the Unicode standard defines it: no stray
// continuation bytes, no overlong forms, no surrogates, nothing above U+10FFFF.
bool isWellFormedUtf8 (const char* data, size_t numBytes);

// Parses the text in the bytes, which ends at the first zero byte if there is
// one (as JUCE's strings end there).
std::unique_ptr<juce::XmlElement> parseUtf8 (const char* data, size_t numBytes);

// Parses a whole file: UTF-8 with or without a byte-order mark, or UTF-16
// with one, as JUCE's XmlDocument reads files. UTF-16 with a surrogate that
// has no partner is not well-formed.
std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);
} // namespace XmlParsing
