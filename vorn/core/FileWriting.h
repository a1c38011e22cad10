#pragma once

#include <juce_core/juce_core.h>

// Writes an XML document into a file, replacing it as a whole: the text goes
// into a temporary file beside it, which then takes the file's place, so a
// failed write leaves the old file as it was. A failure carries the system's
// own reason ("Read-only file system", "Permission denied", "No space left on
// device"), which a bare true or false would lose.
juce::Result writeXmlDocument (const juce::XmlElement& element,
                               const juce::File& file,
                               const juce::XmlElement::TextFormat& format);

// Why a file could not be written, in words for the user: what stands in the
// way of the path when something does, else the system's reason when it gave
// one, else the likely causes.
juce::String describeWriteFailure (const juce::File& file, const juce::String& systemReason = {});
