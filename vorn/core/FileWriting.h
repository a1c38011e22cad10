#pragma once

#include <juce_core/juce_core.h>

// Writes bytes into a file, replacing it as a whole: they go into a temporary
// file beside it, every byte written and on the disk before the temporary
// file takes the file's place in one rename, so a failed write leaves the old
// file byte for byte as it was. A failure carries the system's own reason
// ("Read-only file system", "Permission denied", "No space left on device"),
// which a bare true or false would lose. A folder in the file's place is never
// removed: the write fails.
juce::Result writeWholeFile (const juce::File& file, const void* data, size_t numBytes);

// The last step of a write: the written temporary file takes the file's
// place in one rename, or stays where it is and the system's reason is given.
// A folder in the file's place, empty or not, is never replaced, also when
// it appeared after the write looked.
juce::Result moveFileIntoPlace (const juce::File& temporary, const juce::File& file);

// The same for an XML document.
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

// The temporary file that a write of the file goes through, named with
// uniqueText (from the writer's random numbers): hidden (a leading point),
// ending in "~" and the text, so that no list of files of an extension ever
// shows it, and never longer than the file's own name, so that every name the
// file system takes can be saved. The end of the file's name and of the text
// is dropped as far as needed.
juce::File getTemporaryFileFor (const juce::File& file, const juce::String& uniqueText);

// What a save would find at a file's place.
enum class SaveTarget
{
    nothing,
    file, // replacing it asks the user first
    folder, // a save there fails: a folder is never replaced
    reservedName // a device name of Windows (CON, NUL, COM1...): no file can have it
};

SaveTarget findSaveTarget (const juce::File& file);

// True for a file whose name Windows keeps for a device (CON, NUL, COM1...,
// in any letter case, and with an extension where the system still reads
// such a name as the device); always false elsewhere.
bool hasReservedName (const juce::File& file);

// The file that a save writes for a name chosen in a dialog: the name with
// the extension added, unless it ends with it already (in any letter case).
// What follows a point in the name stays: "Snare 2.5" is "Snare 2.5.tpp".
juce::File withSaveExtension (const juce::File& chosen, const juce::String& extension);

// Why a file could not be written, in words for the user: what stands in the
// way of the path when something does, else the system's reason when it gave
// one, else the likely causes.
juce::String describeWriteFailure (const juce::File& file, const juce::String& systemReason = {});

// The texts of the failures that the system does not word itself.
extern const char* const folderInTheWayText;
extern const char* const reservedNameText;
