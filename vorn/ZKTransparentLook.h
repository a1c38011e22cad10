#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorn
{
// For controls whose parent paints them: draws no button background or text,
// no linear-slider track and no rotary slider.
class ZKTransparentLook : public juce::LookAndFeel_V2
{
public:
    ZKTransparentLook() = default;
};
} // namespace vorn
