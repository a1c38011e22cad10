// Numbers from outside, read as JUCE reads them but with the standard
// library: never an arithmetic overflow, whatever the text.

#include "vorn/core/NumberParsing.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace
{
constexpr double infinity = std::numeric_limits<double>::infinity();

// Leading spaces are skipped and trailing text is ignored. Text with no number gives 0. A value
// too large gives ±infinity, and one too small gives 0: "0." followed by 400 zeros and "1" is
// 1e-401, below the smallest double.
TEST (NumberParsing, DoublesReadAsJuceReadsThem)
{
    const struct
    {
        std::string text;
        double expected;
    } cases[] = {
        { "1.5", 1.5 },
        { "  -2.25e1", -22.5 },
        { "+7", 7.0 },
        { ".5", 0.5 },
        { "3abc", 3.0 },
        { "1e", 1.0 },
        { "abc", 0.0 },
        { "", 0.0 },
        { "--5", 0.0 },
        { "1e999", infinity },
        { "-1e999", -infinity },
        { "1" + std::string (400, '0'), infinity },
        { "1e-999", 0.0 },
        { "0." + std::string (400, '0') + "1", 0.0 },
        { "1e99999999999999999999999999999", infinity },
        { "1e-99999999999999999999999999999", 0.0 },
        { "-inf", -infinity },
        { "Infinity", infinity },
    };

    // Exact equality holds because each expected value, such as 1.5 or -22.5, is exactly
    // representable.
    for (const auto& c : cases)
        EXPECT_EQ (NumberParsing::parseDouble (c.text), c.expected) << c.text;

    // NaN never compares equal to anything, so it is checked with isnan.
    EXPECT_TRUE (std::isnan (NumberParsing::parseDouble ("nan")));
    EXPECT_TRUE (std::isnan (NumberParsing::parseDouble ("-NaN")));
}

TEST (NumberParsing, DoublesIgnoreTheHostsLocale)
{
    // The name is copied because the string that setlocale returns may be overwritten by its next
    // call.
    const char* previous = std::setlocale (LC_NUMERIC, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";

    // This locale uses a comma as the decimal point. The parser still takes "1.25" as 1.25, and it
    // stops at the comma in "1,25", giving 1.0.
    if (std::setlocale (LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (tools/install-dependencies.sh makes it)";

    EXPECT_EQ (NumberParsing::parseDouble ("1.25"), 1.25);
    EXPECT_EQ (NumberParsing::parseDouble ("1,25"), 1.0);
    std::setlocale (LC_NUMERIC, saved.c_str());
}

// Unlike parseDouble, parseInt takes no plus sign ("+5" gives 0). Values past int's range clamp to
// its ends, so "2147483648" gives 2147483647.
TEST (NumberParsing, IntsAreHeldWithinTheirRange)
{
    const struct
    {
        const char* text;
        int expected;
    } cases[] = {
        { "7", 7 },
        { "  -12x", -12 },
        { "+5", 0 },
        { "abc", 0 },
        { "2147483647", 2147483647 },
        { "2147483648", 2147483647 },
        { "-2147483648", std::numeric_limits<int>::min() },
        { "-99999999999999999999999", std::numeric_limits<int>::min() },
        { "99999999999999999999999", 2147483647 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (NumberParsing::parseInt (c.text), c.expected) << c.text;
}
} // namespace
