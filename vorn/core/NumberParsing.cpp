#include "vorn/core/NumberParsing.h"

#include <charconv>
#include <limits>
#include <string>

namespace
{
bool isDigit (char c) { return c >= '0' && c <= '9'; }

const char* skipWhiteSpace (const char* text, const char* end)
{
    while (text != end && (*text == ' ' || (*text >= '\t' && *text <= '\r')))
        ++text;

    return text;
}

// Reads digits into a number that stops growing at the limit.
long long readSaturated (const char*& text, const char* end, long long limit)
{
    long long value = 0;

    for (; text != end && isDigit (*text); ++text)
        value = std::min (limit, value * 10 + (*text - '0'));

    return value;
}

// Whether a decimal number that does not fit a double is too large for it
// (rather than too small): whether its first significant digit stands before
// the decimal point once the exponent is applied.
bool isTooLarge (const char* text, const char* end)
{
    constexpr long long limit = 1000000000;
    long long order = 0; // 1 when the first significant digit is the units

    while (text != end && *text == '0')
        ++text;

    const auto* integerDigits = text;

    while (text != end && isDigit (*text))
        ++text;

    order = (long long) (text - integerDigits);

    if (text != end && *text == '.')
    {
        ++text;

        if (order == 0)
        {
            while (text != end && *text == '0')
            {
                --order;
                ++text;
            }
        }

        while (text != end && isDigit (*text))
            ++text;
    }

    if (text != end && (*text == 'e' || *text == 'E'))
    {
        ++text;
        const bool negativeExponent = text != end && *text == '-';

        if (text != end && (*text == '-' || *text == '+'))
            ++text;

        const auto exponent = readSaturated (text, end, limit);
        order += negativeExponent ? -exponent : exponent;
    }

    return order > 0;
}
} // namespace

double NumberParsing::parseDouble (const juce::String& text)
{
    const std::string utf8 = text.toStdString();
    const auto* end = utf8.data() + utf8.size();
    auto* start = skipWhiteSpace (utf8.data(), end);
    bool negative = false;

    if (start != end && (*start == '-' || *start == '+'))
    {
        negative = *start == '-';
        ++start;
    }

    // The sign is taken here: from_chars would take a "-" but never a "+",
    // and must not take a second one.
    if (start != end && *start == '-')
        return 0.0;

    double value = 0.0;
    const auto [numberEnd, error] = std::from_chars (start, end, value);

    if (error == std::errc::result_out_of_range)
        value = isTooLarge (start, numberEnd) ? std::numeric_limits<double>::infinity() : 0.0;
    else if (error != std::errc())
        value = 0.0;

    return negative ? -value : value;
}

int NumberParsing::parseInt (const juce::String& text)
{
    const std::string utf8 = text.toStdString();
    const auto* end = utf8.data() + utf8.size();
    auto* digits = skipWhiteSpace (utf8.data(), end);
    const bool negative = digits != end && *digits == '-';

    if (negative)
        ++digits;

    constexpr long long largest = (long long) std::numeric_limits<int>::max() + 1;
    const auto magnitude = readSaturated (digits, end, largest);
    return (int) (negative ? -magnitude : std::min (magnitude, largest - 1));
}

std::optional<int> NumberParsing::parseWholeInt (const juce::String& text)
{
    const std::string utf8 = text.toStdString();
    const auto* end = utf8.data() + utf8.size();
    const auto* start = skipWhiteSpace (utf8.data(), end);

    // from_chars takes a "-" but never a "+", and must not take a second sign.
    if (start != end && *start == '+')
    {
        ++start;

        if (start != end && *start == '-')
            return std::nullopt;
    }

    int value = 0;
    const auto [numberEnd, error] = std::from_chars (start, end, value);

    if (error != std::errc() || skipWhiteSpace (numberEnd, end) != end)
        return std::nullopt;

    return value;
}
