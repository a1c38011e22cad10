#pragma once

#include <juce_core/juce_core.h>

// The files directly inside a folder whose extension is the given one (with
// or without its dot), matched without regard to letter case, in name order
// without regard to letter case; names that differ only in case are ordered
// by their characters' codes, so the order is the same on every machine and
// file system. A missing folder, or a path that is no folder, gives an empty
// list. Preset lists and sound lists are made with it, so that the same files
// come in the same order whatever the file system returns.
juce::Array<juce::File> listFilesInNameOrder (const juce::File& folder, const juce::String& extension);
