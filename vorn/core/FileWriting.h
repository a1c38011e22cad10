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

// The same for a save that the user started: a failure gives failureMessage,
// the text the user is shown, and puts the system's reason into
// systemReason when one is asked for.
juce::Result writeXmlDocument (const juce::XmlElement& element,
                               const juce::File& file,
                               const juce::XmlElement::TextFormat& format,
                               const juce::String& failureMessage,
                               juce::String* systemReason);

// The file that a save writes for a name chosen in a dialog: the name with
// the extension, which replaces any other extension (one that differs only in
// letter case is kept).
juce::File withSaveExtension (const juce::File& chosen, const juce::String& extension);

// Why a file could not be written, in words for the user: what stands in the
// way of the path when something does, else the system's reason when it gave
// one, else the likely causes.
juce::String describeWriteFailure (const juce::File& file, const juce::String& systemReason = {});
