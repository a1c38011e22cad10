#pragma once

#include <juce_core/juce_core.h>

// Names and texts that every part of the instrument shares.
extern const juce::String companyName; // "Tolvane Works"
extern const juce::String productName; // "Tessaron"
extern const juce::String versionString; // "v " and the project's version, "v 1.1.0"
extern const juce::String logFileName; // "TessaronLog.txt"
extern const juce::String fullProductName; // "Tolvane Works Tessaron"
extern const juce::String midiMapTagName; // "Tessaron_MIDI_MAP"
extern const juce::String ccPropertyName; // "cc"
extern const juce::String defaultPresetName; // "User_Default"
extern const juce::String presetRootPath; // <app data>/Tolvane_Works/Presets/Tessaron

// Names of the elements that the state chunk appends after the parameter
// state, beside the controller map: the output mode, each part's sound name
// (the part key, "_" and the suffix) and the preset name.
extern const juce::String outputModeElementName; // "multiOutState"
extern const juce::String soundNameSuffixText; // "Sound_Name"
extern const juce::String presetNameElementName; // "Preset_Name"

// The user's application-data folder, which holds the presets, the
// preferences and the crash log: on Linux $XDG_CONFIG_HOME, by default
// ~/.config.
juce::File getUserApplicationDataFolder();
