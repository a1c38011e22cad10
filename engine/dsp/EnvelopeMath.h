#pragma once

#include <cmath>

// Arithmetic that both voice envelopes share, kept in one place so that the
// two produce bit-identical stage lengths and curve values.
namespace EnvelopeMath
{
// A time in milliseconds as a length in samples. The rate is taken in single
// precision before the conversion, and the length is rounded to single
// precision at the end.
inline float millisecondsToSamples (double sampleRate, float milliseconds) noexcept
{
    return (float) (((double) (float) sampleRate * 0.001) * (double) milliseconds);
}

// base (0..1, single precision) raised to the exponent in double precision,
// narrowed to single precision. An exponent of exactly 1 returns the base
// unchanged, which is what the power function gives for it as well.
inline float powerCurve (float base, double exponent) noexcept
{
    if (exponent == 1.0)
        return base;

    return (float) std::pow ((double) base, exponent);
}

inline float clampToUnit (float value) noexcept
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}
} // namespace EnvelopeMath
