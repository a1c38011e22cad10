#include "editor/SoundFileValueText.h"

#include <charconv>

juce::String formatSoundFileValue (float normalisedValue)
{
    // std::to_chars writes as printf does in the "C" locale, never with the
    // global locale's decimal separator.
    char text[64];
    const auto result = std::to_chars (std::begin (text), std::end (text), (double) normalisedValue, std::chars_format::general, 20);

    if (result.ec != std::errc())
        return "0";

    return juce::String (text, (size_t) (result.ptr - text));
}
