#pragma once

#include <juce_core/juce_core.h>

// The files directly inside the folder whose extension is the given one
// (without its point), in any letter case, in name order without regard to
// case; names that differ only in case follow their characters' codes. So a
// listing is the same on every file system, whatever order the folder itself
// keeps. Folders never match; a missing folder gives an empty list.
juce::Array<juce::File> listFilesInNameOrder (const juce::File& folder, const juce::String& extension);
