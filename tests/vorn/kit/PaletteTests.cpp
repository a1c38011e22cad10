// The kit's palette holds the theme's colours.

#include "tests/ThemeColours.h"
#include "vorn/kit/Palette.h"

#include <gtest/gtest.h>

namespace
{
// Each row pairs a kit palette entry with the test's own copy of the same theme colour, so any
// entry that drifts from the theme fails under its own name.
TEST (Palette, HoldsTheThemeColours)
{
    const std::tuple<const char*, juce::Colour, juce::Colour> cases[] = {
        { "controlBackground", vorn::palette::controlBackground, theme::controlBackground },
        { "lightText", vorn::palette::lightText, theme::lightText },
        { "frame", vorn::palette::frame, theme::frame },
        { "highlight", vorn::palette::highlight, theme::highlight },
        { "oscAccent", vorn::palette::oscAccent, theme::oscAccent },
        { "filterAccent", vorn::palette::filterAccent, theme::filterAccent },
        { "ampEnvAccent", vorn::palette::ampEnvAccent, theme::ampEnvAccent },
        { "pitchEnvAccent", vorn::palette::pitchEnvAccent, theme::pitchEnvAccent },
        { "outAccent", vorn::palette::outAccent, theme::outAccent },
        { "randomAccent", vorn::palette::randomAccent, theme::randomAccent },
    };

    // getARGB packs all four channels into one 32-bit value, so alpha must match too; on failure
    // the message prints the entry's name and the kit's colour with its alpha.
    for (const auto& [name, inKit, designed] : cases)
        EXPECT_EQ (inKit.getARGB(), designed.getARGB()) << name << ": " << inKit.toDisplayString (true);
}
} // namespace
