#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Numbers in text from outside (state chunks, presets, sound files, map
// files, the preferences file, text typed into the host), read as JUCE's
// String::getDoubleValue and getIntValue read them, but with the standard
// library and without their arithmetic overflow on long digit strings. Both
// read in the C locale whatever the host has set.
namespace NumberParsing
{
// The decimal number at the start of the text, after any white space and a
// "+" or "-": text that starts with no number reads as 0, "nan" as
// not-a-number and "inf" or "infinity" as infinite; a number too large for a
// double reads as infinite, one too small as 0.
double parseDouble (const juce::String& text);

// The whole number at the start of the text, after any white space and a
// "-": text that starts with no digit reads as 0, and numbers beyond the
// range of an int are held at its ends.
int parseInt (const juce::String& text);

// The whole number that the text holds and nothing else, with white space
// around it and a "+" or "-" before it allowed: none for text that holds
// anything more or less ("", "7.0", "7 cc", "0x7") or a number beyond the
// range of an int.
std::optional<int> parseWholeInt (const juce::String& text);
} // namespace NumberParsing
