/*
 * A file browser with four parts: a folder box that offers the user's places and takes a typed
 * path, an optional up button, the file list, and a name box. setFolder is the one route by which
 * the folder changes; it refreshes the list, the folder box and the up button. Picking a file in
 * the list writes its name into the name box. Return in the name box, or a file taken from the
 * list, confirms through onConfirm, but only when the chosen file is valid. Every change of folder
 * or name is reported through changed(), which calls onChange.
 */
#include "vorn/kit/dialogs/FileBrowser.h"

namespace vorn
{
namespace
{
    constexpr int controlHeight = 22;
    constexpr int upButtonWidth = 50;
    constexpr int gap = 4;
    constexpr int sideMargin = 8;
    constexpr int nameLabelWidth = 50;
    constexpr float largestFolderTextProportion = 0.7f; // of the folder box's height
} // namespace

// Runs after the combo box has laid out its label and shrinks only a font that is too tall. For
// example, at a box height of 22 the text is capped at 15.4.
void FileBrowser::FolderBox::resized()
{
    juce::ComboBox::resized();

    for (auto* child : getChildren())
    {
        if (auto* text = dynamic_cast<juce::Label*> (child))
        {
            const auto font = text->getFont();
            text->setFont (font.withHeight (juce::jmin (font.getHeight(), (float) getHeight() * largestFolderTextProportion)));
        }
    }
}

// The filter matches files against the wildcard but lets every folder through, since its directory
// pattern is "*".
FileBrowser::FileBrowser (bool isForSaving, const juce::File& startFolder, const juce::String& wildcard)
    : saving (isForSaving),
      folder (findExistingFolder (startFolder)),
      filter (wildcard, "*", {}),
      places (getUserFolderPlaces()),
      list (wildcard)
{
    list.setOutlineThickness (1);
    list.onSelectionChanged = [this]
    { selectionChanged(); };
    list.onFileTaken = [this] (const juce::File& file)
    { fileTaken (file); };
    addAndMakeVisible (list);

    folderBox.setEditableText (true);
    folderBox.onChange = [this]
    { folderBoxChanged(); };
    addAndMakeVisible (folderBox);

    nameBox.setMultiLine (false);
    nameBox.setSelectAllWhenFocused (true);
    nameBox.setExplicitFocusOrder (1);
    nameBox.onTextChange = [this]
    { changed(); };
    nameBox.onReturnKey = [this]
    { nameReturned(); };
    nameBox.onEscapeKey = [this]
    {
        if (onCancel != nullptr)
            onCancel();
    };
    addAndMakeVisible (nameBox);

    nameLabel.attachToComponent (&nameBox, true);
    addAndMakeVisible (nameLabel);

    // Creates the up button and sets the colours before setFolder runs. The folder member is
    // already set by the initialiser list, so the button's enabled state is right from the start.
    lookAndFeelChanged();
    setFolder (folder);
}

FileBrowser::~FileBrowser() = default;

void FileBrowser::setFolder (const juce::File& newFolder)
{
    folder = newFolder;
    list.setFolder (folder);
    list.scrollToTop();
    fillFolderBox();

    // A root folder is its own parent, so the up button is disabled there.
    if (upButton != nullptr)
        upButton->setEnabled (folder.getParentDirectory() != folder);

    changed();
}

void FileBrowser::goUp()
{
    setFolder (folder.getParentDirectory());
}

juce::String FileBrowser::getFileName() const
{
    return nameBox.getText();
}

void FileBrowser::setFileName (const juce::String& name)
{
    nameBox.setText (name, false);
    // Keeps the list's highlight in step with a name set from code.
    list.setSelectedFile (getChosenFile());
    changed();
}

juce::File FileBrowser::getChosenFile() const
{
    const auto name = nameBox.getText().trim();

    // An empty name gives a default File, which isChosenFileValid rejects.
    if (name.isEmpty())
        return {};

    // A name that starts with a tilde is a file of this folder (the framework
    // would take "~kit" for the home folder of a user called "kit"); only a
    // path ("~/...") leads from a home folder.
    if (name.startsWithChar ('~') && ! name.containsChar (juce::File::getSeparatorChar()))
        return folder.getChildFile ("./" + name);

    // An absolute path replaces the folder; a relative one is resolved inside it.
    return folder.getChildFile (name);
}

bool FileBrowser::isChosenFileValid() const
{
    const auto file = getChosenFile();

    if (file == juce::File() || file.isDirectory())
        return false;

    // A file being saved may not exist yet; a file being opened must already exist.
    return saving || file.existsAsFile();
}

bool FileBrowser::showsFilesLike (const juce::File& file) const
{
    return filter.isFileSuitable (file);
}

juce::StringArray FileBrowser::getPlaceNames() const
{
    juce::StringArray names;

    for (const auto& place : places)
        names.add (place.name);

    return names;
}

void FileBrowser::focusFileName()
{
    nameBox.grabKeyboardFocus();
}

void FileBrowser::changed()
{
    if (onChange != nullptr)
        onChange();
}

//==============================================================================
// The menu offers the user's folders; the box shows the folder's path, and a
// path typed there is where the browser goes.
void FileBrowser::fillFolderBox()
{
    // Item ids start at 1 because a combo box treats id 0 as no selection.
    folderBox.clear (juce::dontSendNotification);

    for (int index = 0; index < places.size(); ++index)
        folderBox.addItem (places[index].name, index + 1);

    folderBox.setText (folder.getFullPathName(), juce::dontSendNotification);
}

void FileBrowser::folderBoxChanged()
{
    // Typed text leaves the selected id at 0, so the index becomes -1 and the typed path is used
    // instead.
    const auto index = folderBox.getSelectedId() - 1;

    if (juce::isPositiveAndBelow (index, places.size()))
    {
        setFolder (places[index].folder);
        return;
    }

    const auto typed = folderBox.getText().trim().unquoted();

    // Re-entering the current path is ignored, so the list is not scrolled back to the top.
    if (typed.isNotEmpty() && typed != folder.getFullPathName())
        setFolder (findExistingFolder (folder.getChildFile (typed)));
}

// Return in the name box takes the file; a name of a folder, or a path that
// leads into one, goes there instead, as the framework's browser does.
void FileBrowser::nameReturned()
{
    const auto file = getChosenFile();

    if (file.isDirectory())
    {
        // The name is cleared so that the folder's name is not left behind as a file name.
        nameBox.clear();
        setFolder (file);
        return;
    }

    // For example, "sub/kit.wav" typed in /a, where /a/sub exists: the box becomes "kit.wav" and
    // the folder /a/sub, so the chosen file is still /a/sub/kit.wav.
    if (nameBox.getText().containsChar (juce::File::getSeparatorChar()) && file.getParentDirectory().isDirectory()
        && file.getParentDirectory() != folder)
    {
        nameBox.setText (file.getFileName(), false);
        setFolder (file.getParentDirectory());
    }

    confirmIfValid();
}

void FileBrowser::confirmIfValid()
{
    if (isChosenFileValid() && onConfirm != nullptr)
        onConfirm();
}

//==============================================================================
// A file picked in the list gives its name to the name box.
void FileBrowser::selectionChanged()
{
    const auto file = list.getSelectedFile();

    // Selecting a folder, or clearing the selection, leaves the typed name untouched.
    if (file != juce::File() && ! file.isDirectory())
    {
        nameBox.setText (file.getFileName(), false);
        changed();
    }
}

void FileBrowser::fileTaken (const juce::File& file)
{
    if (file.isDirectory())
    {
        setFolder (file);
        return;
    }

    nameBox.setText (file.getFileName(), false);
    changed();
    confirmIfValid();
}

//==============================================================================
void FileBrowser::lookAndFeelChanged()
{
    // The look may return no button; resized then gives the folder box the whole row.
    upButton.reset (getLookAndFeel().createFileBrowserGoUpButton());

    if (upButton != nullptr)
    {
        addAndMakeVisible (*upButton);
        upButton->onClick = [this]
        { goUp(); };
        upButton->setTooltip ("Go up to parent directory");
        upButton->setEnabled (folder.getParentDirectory() != folder);
    }

    using Colours = juce::FileBrowserComponent;
    folderBox.setColour (juce::ComboBox::backgroundColourId, findColour (Colours::currentPathBoxBackgroundColourId));
    folderBox.setColour (juce::ComboBox::textColourId, findColour (Colours::currentPathBoxTextColourId));
    folderBox.setColour (juce::ComboBox::arrowColourId, findColour (Colours::currentPathBoxArrowColourId));
    nameBox.setColour (juce::TextEditor::backgroundColourId, findColour (Colours::filenameBoxBackgroundColourId));
    nameBox.applyColourToAllText (findColour (Colours::filenameBoxTextColourId));

    resized();
    repaint();
}

// The framework's browser layout: the folder row on top, the list, and the
// name row at the bottom.
void FileBrowser::resized()
{
    auto area = getLocalBounds().reduced (sideMargin, gap);

    auto folderRow = area.removeFromTop (controlHeight);

    if (upButton != nullptr)
        upButton->setBounds (folderRow.removeFromRight (upButtonWidth));

    // Leaves a 6-pixel gap between the folder box and the up button.
    folderRow.removeFromRight (6);
    folderBox.setBounds (folderRow);
    area.removeFromTop (gap);

    auto nameRow = area.removeFromBottom (controlHeight);
    area.removeFromBottom (gap);
    // The name label is attached to the left of the box, so that strip is kept free for it.
    nameRow.removeFromLeft (nameLabelWidth);
    nameBox.setBounds (nameRow);

    list.setBounds (area);
}
} // namespace vorn
