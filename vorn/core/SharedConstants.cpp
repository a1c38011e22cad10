#include "vorn/core/SharedConstants.h"

juce::File getUserApplicationDataFolder()
{
#if JUCE_LINUX || JUCE_BSD
    // JUCE reads XDG_CONFIG_HOME only from ~/.config/user-dirs.dirs, where it
    // never stands; the variable itself is what the XDG rules name, and a
    // relative path in it is to be ignored.
    const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});

    if (juce::File::isAbsolutePath (configHome))
        return juce::File (configHome);

    return juce::File ("~/.config");
#else
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
#endif
}

namespace
{
juce::String makePresetRootPath()
{
    return getUserApplicationDataFolder()
        .getChildFile ("Tolvane_Works")
        .getChildFile ("Presets")
        .getChildFile ("Tessaron")
        .getFullPathName();
}
} // namespace

const juce::String companyName { "Tolvane Works" };
const juce::String productName { "Tessaron" };
const juce::String versionString { juce::String ("v ") + TESSARON_VERSION_TEXT };
const juce::String logFileName { productName + "Log.txt" };
const juce::String fullProductName { companyName + " " + productName };
const juce::String midiMapTagName { productName + "_MIDI_MAP" };
const juce::String ccPropertyName { "cc" };
const juce::String defaultPresetName { "User_Default" };
const juce::String presetRootPath { makePresetRootPath() };
const juce::String outputModeElementName { "multiOutState" };
const juce::String soundNameSuffixText { "Sound_Name" };
const juce::String presetNameElementName { "Preset_Name" };
