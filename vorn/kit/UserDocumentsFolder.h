#pragma once

#include <juce_core/juce_core.h>

namespace vorn
{
// The user's documents folder, where file dialogs start.
//
// On Linux this follows the XDG user-directory rules, which JUCE 7 only half
// follows (it reads ~/.config/user-dirs.dirs whatever XDG_CONFIG_HOME says and
// ignores the environment): XDG_DOCUMENTS_DIR from the environment, else the
// same key in $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config), else
// ~/Documents. Elsewhere it is JUCE's documents folder.
juce::File getUserDocumentsFolder();

// Reads XDG_DOCUMENTS_DIR from the text of a user-dirs.dirs file: a line
// XDG_DOCUMENTS_DIR="$HOME/path" or XDG_DOCUMENTS_DIR="/absolute/path".
// Gives an empty File when the key is missing or its value is not a path.
juce::File parseUserDirsDocumentsEntry (const juce::String& userDirsText, const juce::File& home);
} // namespace vorn
