#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

class PreferencesFile;

// The preferences file: the framework's properties file "Tessaron.prefs" in
// the folder "Tolvane_Works" of the user's application-data folder, beside
// the presets, stored as XML and saved whole 3 s after a change
// (PreferencesFile).
juce::PropertiesFile::Options getPreferencesOptions();

// Where the preferences file lives.
juce::File getPreferencesFile();

// Where the framework places the file by default and earlier versions kept
// it: on Linux ~/Tolvane_Works/Tessaron.prefs, a visible folder in the home
// folder; on Windows the same file as above.
juce::File getEarlierPreferencesFile();

// Opens the preferences file, reading what it holds. A missing file gives an
// empty set of properties. A file that is not well-formed XML, that holds
// markup the framework's reader cannot take, or that is larger than
// preferences can be, is first renamed aside (to "Tessaron.prefs.unreadable",
// numbered when that exists) and also gives an empty set; if it cannot be
// renamed, the properties are neither read from nor saved to it. So it is
// too when something other than a regular file (a folder, a device, a FIFO)
// stands in the file's place: that is left as it is. When the file is
// missing and the earlier one is a readable regular file, what it holds is
// copied into place first and then read; the earlier one is left where it is.
std::unique_ptr<PreferencesFile> createPreferencesFile();
