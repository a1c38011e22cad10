#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

// The files directly inside a folder whose extension is the given one (with
// or without its dot), matched without regard to letter case, in name order
// without regard to letter case; names that differ only in case are ordered
// by their characters' codes, so the order is the same on every machine and
// file system. A missing folder, or a path that is no folder, gives an empty
// list. Preset lists and sound lists are made with it, so that the same files
// come in the same order whatever the file system returns.
juce::Array<juce::File> listFilesInNameOrder (const juce::File& folder, const juce::String& extension);

// One entry of a folder as a file browser shows it.
struct FolderEntry
{
    juce::String name; // as the preset and sound lists read it
    bool isFolder = false;
    juce::int64 size = 0;
    juce::Time modified;
};

// What a file browser lists of a folder: its sub-folders and the files that
// the filter takes, hidden ones left out, sorted once in natural name order
// (on Windows the folders first). Entries are read, never opened: FIFOs,
// links to devices and loops of links are listed like files. A missing
// folder gives an empty list, and so does a listing that shouldStop ends
// (asked before each entry). Any thread.
std::vector<FolderEntry> listFolderEntries (const juce::File& folder, const juce::FileFilter& filter, const std::function<bool()>& shouldStop);
