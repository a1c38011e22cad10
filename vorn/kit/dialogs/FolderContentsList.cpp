/*
 * Shows one folder's entries in a list box that is its own model. setFolder empties the rows and
 * asks the scanner for a listing. showListing swaps in the finished listing on the message thread
 * and ignores one for a folder no longer shown. A selection asked for while the listing is read
 * waits in fileWaitingToBeSelected and is applied once the rows arrive. A double click and Return
 * both go through returnKeyPressed to onFileTaken.
 */
#include "vorn/kit/dialogs/FolderContentsList.h"

#include <utility>

namespace vorn
{
namespace
{
    // The framework's file list rows: the icon's column, and where the size
    // and the time start in a row wide enough to show them.
    constexpr int iconWidth = 32;
    // A row no wider than 450 shows the name alone. In a wider row the size starts at 70% and the
    // time at 80% of the width; at 600 that is 420 and 480.
    constexpr int widestRowWithNameOnly = 450;
    constexpr float sizeStart = 0.7f;
    constexpr float timeStart = 0.8f;
} // namespace

FolderContentsList::FolderContentsList (const juce::String& wildcard)
    : juce::ListBox ({}, this),
      scanner (wildcard, [this] (const juce::File& listedFolder, FolderScanner::Listing listing)
               { showListing (listedFolder, std::move (listing)); })
{
    setTitle ("Files");
}

FolderContentsList::~FolderContentsList() = default;

void FolderContentsList::setFolder (const juce::File& newFolder)
{
    // Asking for the same folder again keeps its rows and any pending selection instead of listing
    // it anew.
    if (newFolder == folder)
        return;

    folder = newFolder;
    // The old rows go at once, so until the new listing arrives the list is empty rather than
    // showing another folder's files.
    entries.clear();
    fileWaitingToBeSelected = juce::File();
    deselectAllRows();
    updateContent();
    scanner.list (folder);
}

void FolderContentsList::showListing (const juce::File& listedFolder, FolderScanner::Listing listing)
{
    // A listing may arrive for a folder the list has since left; only the current folder's listing
    // is shown.
    if (listedFolder != folder)
        return;

    entries = std::move (listing);
    updateContent();
    repaint();

    // exchange clears the pending file before it is selected, so it is applied only once.
    if (fileWaitingToBeSelected != juce::File())
        setSelectedFile (std::exchange (fileWaitingToBeSelected, juce::File()));
}

const FolderEntry* FolderContentsList::getEntry (int row) const
{
    return juce::isPositiveAndBelow (row, entries.size()) ? &entries[(size_t) row] : nullptr;
}

// The entry's name is put after the folder's path as it is: read as a
// relative path, a name such as "~kit.tpp" would lead elsewhere.
juce::File FolderContentsList::getFile (int row) const
{
    const auto* entry = getEntry (row);
    return entry != nullptr ? juce::File (juce::File::addTrailingSeparator (folder.getFullPathName()) + entry->name) : juce::File();
}

juce::File FolderContentsList::getSelectedFile() const
{
    return getFile (getSelectedRow());
}

void FolderContentsList::setSelectedFile (const juce::File& file)
{
    // While the scanner is still reading, the rows are empty or stale. The wish is stored, and any
    // row shown is deselected.
    if (isStillListing())
    {
        deselectAllRows();
        fileWaitingToBeSelected = file;
        return;
    }

    // Only a file directly inside the shown folder can have a row. Names are compared exactly, and
    // the first match is selected.
    if (file.getParentDirectory() == folder)
    {
        const auto name = file.getFileName();

        for (size_t row = 0; row < entries.size(); ++row)
        {
            if (entries[row].name == name)
            {
                selectRow ((int) row);
                return;
            }
        }
    }

    deselectAllRows();
}

void FolderContentsList::scrollToTop()
{
    getVerticalScrollBar().setCurrentRangeStart (0);
}

//==============================================================================
int FolderContentsList::getNumRows()
{
    return getNumEntries();
}

juce::String FolderContentsList::getNameForRow (int row)
{
    const auto* entry = getEntry (row);
    return entry != nullptr ? entry->name : juce::String();
}

// As the framework's looks draw a file list's row.
void FolderContentsList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected)
{
    const auto* entry = getEntry (row);

    if (entry == nullptr)
        return;

    using Colours = juce::DirectoryContentsDisplayComponent;

    if (isSelected)
        g.fillAll (findColour (Colours::highlightColourId));

    auto& look = getLookAndFeel();

    if (const auto* icon = entry->isFolder ? look.getDefaultFolderImage() : look.getDefaultDocumentFileImage())
        icon->drawWithin (g, { 2.0f, 2.0f, iconWidth - 4.0f, (float) height - 4.0f }, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);

    g.setColour (findColour (isSelected ? Colours::highlightedTextColourId : Colours::textColourId));
    g.setFont ((float) height * 0.7f);

    // A folder row never shows size or time, whatever the width.
    if (width <= widestRowWithNameOnly || entry->isFolder)
    {
        g.drawFittedText (entry->name, iconWidth, 0, width - iconWidth, height, juce::Justification::centredLeft, 1);
        return;
    }

    const auto sizeX = juce::roundToInt ((float) width * sizeStart);
    const auto timeX = juce::roundToInt ((float) width * timeStart);
    g.drawFittedText (entry->name, iconWidth, 0, sizeX - iconWidth, height, juce::Justification::centredLeft, 1);

    g.setFont ((float) height * 0.5f);
    g.setColour (juce::Colours::darkgrey);
    g.drawFittedText (juce::File::descriptionOfSizeInBytes (entry->size), sizeX, 0, timeX - sizeX - 8, height, juce::Justification::centredRight, 1);
    g.drawFittedText (entry->modified.formatted ("%d %b '%y %H:%M"), timeX, 0, width - 8 - timeX, height, juce::Justification::centredRight, 1);
}

void FolderContentsList::selectedRowsChanged (int)
{
    if (onSelectionChanged != nullptr)
        onSelectionChanged();
}

void FolderContentsList::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    returnKeyPressed (row);
}

void FolderContentsList::returnKeyPressed (int row)
{
    const auto file = getFile (row);

    if (file != juce::File() && onFileTaken != nullptr)
        onFileTaken (file);
}
} // namespace vorn
