#pragma once

#include <juce_graphics/juce_graphics.h>

// The ten colours of the instrument's dark theme, written out as its design
// gives them. Tests take the colours they expect from here, never from the
// kit's palette, so that a wrong palette entry fails every test that draws
// with it.
namespace theme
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
} // namespace theme
