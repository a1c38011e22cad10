#pragma once

#include "vorn/kit/dialogs/FolderScanner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vorn
{
// The list of a file browser: the entries of one folder (listFolderEntries),
// each row with its icon, name, and for a file its size and time, as the
// framework's file list draws them. A folder is listed on a FolderScanner's
// thread and shown whole once read; until then the list is empty. Rows are
// picked with the mouse or the keys; a double click or Return on a row
// takes it. Message thread only.
//
// The list is its own model, which comes first so that it is made before the
// list that keeps a pointer to it and goes after it.
class FolderContentsList final : private juce::ListBoxModel,
                                 public juce::ListBox
{
public:
    explicit FolderContentsList (const juce::String& wildcard);
    ~FolderContentsList() override;

    // Lists the folder anew unless it is the one listed or being listed.
    void setFolder (const juce::File& folder);
    const juce::File& getFolder() const { return folder; }

    // Whether the folder's entries are still being read.
    bool isStillListing() const { return scanner.isListing(); }

    int getNumEntries() const { return (int) entries.size(); }
    // The entry of a row; nullptr outside the list.
    const FolderEntry* getEntry (int row) const;
    // The file of a row; a file with no path outside the list.
    juce::File getFile (int row) const;

    // The file of the selected row, if any.
    juce::File getSelectedFile() const;

    // Selects the row of the file, once the folder has been read if it is
    // still being read; with no such row, none.
    void setSelectedFile (const juce::File& file);

    void scrollToTop();

    // Called when the selection changes.
    std::function<void()> onSelectionChanged;
    // Called with the row's file on a double click or Return.
    std::function<void (const juce::File&)> onFileTaken;

private:
    void showListing (const juce::File& listedFolder, FolderScanner::Listing listing);

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected) override;
    juce::String getNameForRow (int row) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent& event) override;
    void returnKeyPressed (int row) override;

    FolderScanner scanner;
    juce::File folder;
    FolderScanner::Listing entries;
    juce::File fileWaitingToBeSelected;

    JUCE_DECLARE_NON_COPYABLE (FolderContentsList)
};
} // namespace vorn
