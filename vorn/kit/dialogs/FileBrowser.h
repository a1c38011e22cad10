#pragma once

#include "vorn/kit/dialogs/FolderContentsList.h"
#include "vorn/kit/dialogs/UserDocumentsFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vorn
{
// Browses one folder at a time for a file to open or a name to save under:
// the folder's sub-folders and the files that match the wildcard, a box with
// the folder's path whose menu offers the user's folders, a button up to the
// folder above, and the box for the file's name.
//
// It is not the framework's FileBrowserComponent: that one asks for its
// folder menu while it is being built, before any override of getRoots can
// answer, and so always reads the desktop's list of user folders with the
// framework's unchecked reader; a device or FIFO in that file's place crashes
// or hangs the host. The folders offered here come from getUserFolderPlaces,
// which reads it safely. Nor is its list the framework's, which sorts the
// whole list again for each file it adds: the list here (FolderContentsList)
// reads a folder on a thread of its own and shows it whole once sorted.
// Message thread only.
class FileBrowser : public juce::Component
{
public:
    // A folder that does not exist is replaced by the nearest one above it
    // that does.
    FileBrowser (bool saving, const juce::File& startFolder, const juce::String& wildcard);
    ~FileBrowser() override;

    bool isSaving() const { return saving; }

    const juce::File& getFolder() const { return folder; }
    void setFolder (const juce::File& newFolder);
    void goUp();

    juce::String getFileName() const;
    void setFileName (const juce::String& name);

    // The file named in the name box, in the folder shown (the name may also
    // be a path from there); none while the box is empty.
    juce::File getChosenFile() const;

    // Whether the chosen file may be taken: to save, any name that is not a
    // folder's; to open, an existing file.
    bool isChosenFileValid() const;

    // Whether the list shows files of this name (by the wildcard).
    bool showsFilesLike (const juce::File& file) const;

    // The names of the places in the folder menu, in order.
    juce::StringArray getPlaceNames() const;

    FolderContentsList& getList() { return list; }

    // Called when the folder or the chosen file changes.
    std::function<void()> onChange;
    // Called when the user takes a file: a double click on it, or Return in
    // the name box.
    std::function<void()> onConfirm;
    // Called when the user presses Escape in the name box.
    std::function<void()> onCancel;

    // Gives the name box the keyboard focus, so that a name can be typed at
    // once. It is also first in the focus order.
    void focusFileName();

    void resized() override;
    void lookAndFeelChanged() override;

private:
    void selectionChanged();
    void fileTaken (const juce::File& file);

    void fillFolderBox();
    void folderBoxChanged();
    void nameReturned();
    void confirmIfValid();
    void changed();

    const bool saving;
    juce::File folder;
    juce::WildcardFileFilter filter;
    const juce::Array<FolderPlace> places;

    FolderContentsList list;
    // The folder box's text fits the box whatever font the look gives: a
    // look that enlarges its fonts by the window's UI scale would enlarge
    // them twice in a dialog, whose window is drawn at that scale already.
    class FolderBox : public juce::ComboBox
    {
    public:
        void resized() override;
    };

    FolderBox folderBox;
    std::unique_ptr<juce::Button> upButton;
    juce::TextEditor nameBox;
    juce::Label nameLabel { {}, "file:" };

    JUCE_DECLARE_NON_COPYABLE (FileBrowser)
};
} // namespace vorn
