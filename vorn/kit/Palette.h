#pragma once

#include <juce_graphics/juce_graphics.h>

// The widget kit's dark theme: the only fixed colours. Shades are derived from
// these where they are needed ("transparent" is alpha 0, "at brightness k" is
// withMultipliedBrightness (k)).
namespace vorn::palette
{
inline const juce::Colour controlBackground { 0xff272727 };
inline const juce::Colour lightText { 0xffbdbdbd };
inline const juce::Colour frame { 0xff303030 };
inline const juce::Colour highlight { 0xff1c91ab };
inline const juce::Colour oscAccent { 0xff4bc89a };
inline const juce::Colour filterAccent { 0xff96ca30 };
inline const juce::Colour ampEnvAccent { 0xffccb51f };
inline const juce::Colour pitchEnvAccent { 0xffc67624 };
inline const juce::Colour outAccent { 0xffd8504d };
inline const juce::Colour randomAccent { 0xff9731c2 };
} // namespace vorn::palette
