#include "vorn/core/FileBrowsingList.h"

#include "vorn/core/FolderListing.h"

#include <map>

FileBrowsingList::FileBrowsingList (const juce::File& folder, const juce::String& extension)
    : FileBrowsingList (listFilesInNameOrder (folder, extension))
{
}

FileBrowsingList::FileBrowsingList (const juce::Array<juce::File>& filesToList) : files (filesToList)
{
    nameEntries();
}

namespace
{
// How many entries show each name.
std::map<juce::String, int> countNames (const juce::StringArray& names)
{
    std::map<juce::String, int> counts;

    for (const auto& name : names)
        ++counts[name];

    return counts;
}
} // namespace

// Every entry starts with its name without extension. As long as some names
// are shown by more than one entry, those entries are shown by their whole
// file names, which differ within one folder. That can make a name alike
// with another entry's (Kit.tpp of the pair Kit.tpp and Kit.TPP with the
// file Kit.tpp.tpp), which the next round sorts out; every round gives at
// least one more entry its whole file name, or stops, so it ends.
void FileBrowsingList::nameEntries()
{
    names.clear();

    for (const auto& file : files)
        names.add (file.getFileNameWithoutExtension());

    for (;;)
    {
        const auto counts = countNames (names);
        juce::Array<int> alike;

        for (int index = 0; index < names.size(); ++index)
            if (counts.at (names[index]) > 1 && names[index] != files.getReference (index).getFileName())
                alike.add (index);

        if (alike.isEmpty())
            return;

        for (const auto index : alike)
            names.set (index, files.getReference (index).getFileName());
    }
}

juce::File FileBrowsingList::getFile (int index) const
{
    return juce::isPositiveAndBelow (index, files.size()) ? files.getReference (index) : juce::File();
}

int FileBrowsingList::indexOfCurrent (const juce::String& name, const juce::String& currentPath) const
{
    int firstOfThatName = -1;

    for (int index = 0; index < files.size(); ++index)
    {
        const auto& file = files.getReference (index);

        if (file.getFileNameWithoutExtension() != name)
            continue;

        if (file.getFullPathName() == currentPath)
            return index;

        if (firstOfThatName < 0)
            firstOfThatName = index;
    }

    return firstOfThatName;
}
