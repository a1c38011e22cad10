#pragma once

#include <juce_core/juce_core.h>

namespace vorn
{
// Preset folders, preset files, and the name and path of the current preset.
class PresetManager
{
public:
    juce::String currentPresetName { "INIT" };
    juce::String currentPresetPath;
};
} // namespace vorn
