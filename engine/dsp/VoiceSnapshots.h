#pragma once

#include <array>
#include <cmath>

// The per-part sound settings that the processor's block reads from the
// parameters once per block and copies into every voice. All values are in
// engine units: percentages as fractions, feedback 0..0.99, times in ms.

// A random-range companion split into its magnitude (0..1) and its direction
// (1: towards the upper bound, 0: towards the lower bound).
struct RandomRange
{
    float amount = 0.0f;
    float direction = 1.0f;

    static RandomRange fromCompanion (float value) noexcept
    {
        return { std::abs (value), value >= 0.0f ? 1.0f : 0.0f };
    }
};

struct OscillatorSnapshot
{
    float carrierFrequency = 220.0f; // Hz
    float modulatorFrequency = 440.0f; // Hz
    float fmDepth = 0.0f; // 0..1
    float feedback = 0.0f; // 0..0.99
    RandomRange carrierRange, modulatorRange, fmDepthRange, feedbackRange;
};

struct AmpEnvelopeSnapshot
{
    float attack = 10.0f; // ms
    float release = 1000.0f; // ms
    float attackCurve = 1.0f;
    float releaseCurve = 1.0f;
    RandomRange attackRange, releaseRange, attackCurveRange, releaseCurveRange;
};

struct FilterSnapshot
{
    float cutoff = 11000.0f; // Hz
    float resonance = 0.0f; // 0..1
    int mode = 0; // 0 low-pass, 1 high-pass, 2 band-pass, 3 notch
    float modDepth = 0.0f; // -1..1
    RandomRange cutoffRange, resonanceRange, modDepthRange;
};

struct PitchEnvelopeSnapshot
{
    float release = 1000.0f; // ms
    float releaseCurve = 1.0f;
    bool loop = false;
    float depth = 0.0f; // 0..1
    RandomRange releaseRange, releaseCurveRange, depthRange;
};

// One block's snapshot of all twelve parts, index = part.
struct PartSnapshotTables
{
    static constexpr int numParts = 12;

    std::array<OscillatorSnapshot, numParts> oscillator {};
    std::array<AmpEnvelopeSnapshot, numParts> ampEnvelope {};
    std::array<FilterSnapshot, numParts> filter {};
    std::array<PitchEnvelopeSnapshot, numParts> pitchEnvelope {};
    std::array<float, numParts> triggerProbability {}; // 0..1
    std::array<bool, numParts> velocityTracking {};
    std::array<float, numParts> velocityRandom {}; // 0..1
    std::array<float, numParts> drive {}; // the Drive parameter, 0..1; voices use 1 + 99 x Drive
};
