#pragma once

#include <juce_core/juce_core.h>

namespace vorn
{
// The user's own folders (documents, desktop), where file dialogs start and
// which their folder menus offer.
//
// On Linux these follow the XDG user-directory rules, which JUCE 7 only half
// follows (it reads ~/.config/user-dirs.dirs whatever XDG_CONFIG_HOME says,
// ignores the environment, and reads the file without checking what it is,
// so that a device or FIFO there stalls the process): the key from the
// environment, else the same key in $XDG_CONFIG_HOME/user-dirs.dirs (default
// ~/.config) read as a regular file of bounded size, else the folder of the
// default name in the home folder. Elsewhere they are JUCE's folders.
juce::File getUserDocumentsFolder();
juce::File getUserDesktopFolder();

// Reads a key such as XDG_DOCUMENTS_DIR from the text of a user-dirs.dirs
// file: a line KEY="$HOME/path" or KEY="/absolute/path". Gives an empty File
// when the key is missing or its value is not a path.
juce::File parseUserDirsEntry (const juce::String& userDirsText, const juce::String& key, const juce::File& home);

// A folder that a file dialog can start in: the folder itself when it
// exists, else the nearest folder above it that exists, else the home
// folder.
juce::File findExistingFolder (const juce::File& folder);

// The places a file dialog's folder menu offers, each with the name shown.
struct FolderPlace
{
    juce::String name;
    juce::File folder;
};

// On Linux the file system's root, the home folder, and the documents and
// desktop folders when they exist; on Windows the drives, then the
// documents and desktop folders.
juce::Array<FolderPlace> getUserFolderPlaces();
} // namespace vorn
