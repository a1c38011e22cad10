#pragma once

// The sample rates the engine works at. A host hands over whatever rate it
// likes (in a VST 2.x host a float from effSetSampleRate); the engine turns
// it into whole numbers of samples (glides, ramps, smoothing) and into the
// filter's limits, which a rate that is no number, infinite or beyond any
// real one would overflow.
//
// From 1 kHz, below any rate that audio hardware or a host runs at (the
// lowest in use is 8 kHz), to 2 MHz, above the highest PCM rates (768 kHz)
// with room for a host that oversamples them: every length in samples then
// stays far inside an int (the longest, an envelope stage of 4 s, is 8
// million samples at 2 MHz) and exact in a float.
namespace SampleRate
{
constexpr double lowest = 1000.0;
constexpr double highest = 2000000.0;

// The rate assumed before a host has given a usable one.
constexpr double initial = 44100.0;

constexpr bool isUsable (double rate) noexcept
{
    return rate >= lowest && rate <= highest; // false for not-a-number
}

// The rate when it is usable, otherwise the last usable one.
constexpr double usableOr (double rate, double lastUsableRate) noexcept
{
    return isUsable (rate) ? rate : lastUsableRate;
}
} // namespace SampleRate
