#include "vorn/core/FolderListing.h"

#include <algorithm>

namespace
{
// Letters compare by their capitals, as the file systems that order their
// listings without regard to case do; so "_" (after the capitals) sorts after
// every letter.
bool comesBefore (const juce::File& first, const juce::File& second)
{
    const auto firstName = first.getFileName();
    const auto secondName = second.getFileName();
    const auto ignoringCase = firstName.compareIgnoreCase (secondName);

    if (ignoringCase != 0)
        return ignoringCase < 0;

    return firstName.compare (secondName) < 0;
}

bool comesBeforeInBrowser (const FolderEntry& first, const FolderEntry& second)
{
#if JUCE_WINDOWS
    if (first.isFolder != second.isFolder)
        return first.isFolder;
#endif

    return first.name.compareNatural (second.name) < 0;
}
} // namespace

juce::Array<juce::File> listFilesInNameOrder (const juce::File& folder, const juce::String& extension)
{
    juce::Array<juce::File> files;

    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        return files;

    const auto dottedExtension = extension.startsWithChar ('.') ? extension : "." + extension;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        if (entry.getFile().getFileName().endsWithIgnoreCase (dottedExtension))
            files.add (entry.getFile());

    std::sort (files.begin(), files.end(), comesBefore);
    return files;
}

// The whole folder is read before it is sorted, once: sorting as each entry
// comes costs a sort per entry, which takes minutes for a folder of tens of
// thousands of files.
std::vector<FolderEntry> listFolderEntries (const juce::File& folder, const juce::FileFilter& filter, const std::function<bool()>& shouldStop)
{
    std::vector<FolderEntry> entries;

    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        return entries;

    constexpr auto what = juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", what))
    {
        if (shouldStop())
            return {};

        const auto& file = entry.getFile();
        const auto isFolder = entry.isDirectory();

        if (isFolder ? filter.isDirectorySuitable (file) : filter.isFileSuitable (file))
            entries.push_back ({ file.getFileName(), isFolder, entry.getFileSize(), entry.getModificationTime() });
    }

    std::sort (entries.begin(), entries.end(), comesBeforeInBrowser);
    return entries;
}
