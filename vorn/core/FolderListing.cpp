#include "vorn/core/FolderListing.h"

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
