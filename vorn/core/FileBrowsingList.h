#pragma once

#include <juce_core/juce_core.h>

// The entries of a preset or sound list that the user browses: the files of
// one extension lying directly in a folder, in name order
// (listFilesInNameOrder), each shown by its name without the extension.
//
// Where two entries would look alike, as Kit.tpp and Kit.TPP (both "Kit")
// do, each of them is shown by its whole file name instead, so that every
// entry tells itself apart from the others. An entry always stands for its
// own file: loading it by its place in the list loads that file and no other
// of the same name.
class FileBrowsingList
{
public:
    FileBrowsingList() = default;

    // The list of the folder's files; a missing folder gives an empty list.
    FileBrowsingList (const juce::File& folder, const juce::String& extension);

    // The list of these files, in the given order.
    explicit FileBrowsingList (const juce::Array<juce::File>& files);

    int size() const noexcept { return files.size(); }
    bool isEmpty() const noexcept { return files.isEmpty(); }

    // The names that the list shows, one per entry and all different.
    const juce::StringArray& getNames() const noexcept { return names; }

    // The file an entry stands for; a file with no path when the index is
    // outside the list.
    juce::File getFile (int index) const;

    // The entry of the current preset or sound, which is known by its name
    // (a file name without extension, compared exactly, letter case included)
    // and its file's full path: among the entries of that name, the one whose
    // file has that path, otherwise the first. -1 when no entry has the name.
    int indexOfCurrent (const juce::String& name, const juce::String& currentPath) const;

private:
    void nameEntries();

    juce::Array<juce::File> files;
    juce::StringArray names;
};
