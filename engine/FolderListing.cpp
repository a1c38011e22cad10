/*
 * Lists the files directly inside a folder whose names end in the given extension, ignoring case,
 * sorted by name.
 */
#include "engine/FolderListing.h"

juce::Array<juce::File> listFilesInNameOrder (const juce::File& folder, const juce::String& extension)
{
    juce::Array<juce::File> files;

    // An empty path, or a path that is not a folder, gives an empty list.
    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        return files;

    const auto dottedExtension = "." + extension;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        if (entry.getFile().getFileName().endsWithIgnoreCase (dottedExtension))
            files.add (entry.getFile());

    // Names are compared ignoring case. Names equal apart from case fall back to a case-sensitive
    // compare, so "A.x" always comes before "a.x".
    std::sort (files.begin(), files.end(), [] (const juce::File& first, const juce::File& second)
               {
                   const auto firstName = first.getFileName();
                   const auto secondName = second.getFileName();
                   const auto ignoringCase = firstName.compareIgnoreCase (secondName);
                   return ignoringCase != 0 ? ignoringCase < 0 : firstName.compare (secondName) < 0; });

    return files;
}
