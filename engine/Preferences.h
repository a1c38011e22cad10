#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The preferences file: the framework's properties file for "Tessaron" in the
// folder "Tolvane_Works", stored as XML and saved 3 s after a change.
juce::PropertiesFile::Options getPreferencesOptions();

// Opens the preferences file, reading what it holds. A missing, unreadable or
// malformed file gives an empty set of properties.
std::unique_ptr<juce::PropertiesFile> createPreferencesFile();
