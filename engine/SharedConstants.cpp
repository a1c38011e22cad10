/*
 * Product-wide names and paths, made once during static initialisation; several are built from
 * ones defined above them, which this file initialises first, so their order here matters.
 */
#include "engine/SharedConstants.h"

namespace
{
juce::String makePresetRootPath()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Tolvane_Works")
        .getChildFile ("Presets")
        .getChildFile ("Tessaron")
        .getFullPathName();
}
} // namespace

const juce::String companyName { "Tolvane Works" };
const juce::String productName { "Tessaron" };
const juce::String versionString { juce::String ("v ") + "1.1.0" };
const juce::String logFileName { productName + "Log.txt" };
const juce::String fullProductName { companyName + " " + productName };
const juce::String midiMapTagName { productName + "_MIDI_MAP" };
const juce::String ccPropertyName { "cc" };
const juce::String defaultPresetName { "User_Default" };
// Resolved from the user's application-data folder when the program starts, not when a preset is
// read.
const juce::String presetRootPath { makePresetRootPath() };
