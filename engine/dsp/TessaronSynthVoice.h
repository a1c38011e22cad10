#pragma once

#include "engine/dsp/AttackDecayEnvelope.h"
#include "engine/dsp/DecayEnvelope.h"
#include "engine/dsp/VoiceSnapshots.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

// One FM voice. It plays one part at a time (note number modulo 12): a
// carrier with feedback, frequency-modulated by a modulator and swept by the
// pitch envelope, through a saturating state-variable filter whose cutoff an
// envelope opens, shaped by the amplitude envelope and a tanh drive. It adds
// its sound into the output channel whose index is the part.
//
// Chance decides at every note whether it sounds, how loud it is and how far
// each ranged parameter moves towards one of its bounds. Note-off ends
// nothing: a note lasts until its amplitude envelope ends.
//
// The processor copies every part's settings into every voice before each
// render (copySnapshots); the voice only reads them.
class TessaronSynthVoice : public juce::SynthesiserVoice
{
public:
    static constexpr int numParts = PartSnapshotTables::numParts;

    TessaronSynthVoice();
    ~TessaronSynthVoice() override;

    bool canPlaySound (juce::SynthesiserSound*) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int newPitchWheelValue) override;
    void controllerMoved (int controllerNumber, int newControllerValue) override;
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;
    void setCurrentPlaybackSampleRate (double newRate) override;

    // Clears the filter's integrators and the oscillator's feedback memory.
    // Nothing else clears them: they carry over from one note to the next.
    void resetFilterState() noexcept;

    // Takes this block's settings of all twelve parts.
    void copySnapshots (const PartSnapshotTables& tables) noexcept;

    // Draws the current note's random offsets of the fourteen ranged
    // parameters of the current part, in a fixed order.
    void randomiseNoteParameters() noexcept;

    // Moves a value a random part of the way towards one of its bounds:
    // stores the offset in offsetSlot, or 0 (without a draw) when the range's
    // amount is 0.01 or less.
    void drawRandomOffset (const RandomRange& range, float value, float lowerBound, float upperBound, float& offsetSlot) noexcept;

    // A value that moves in a straight line towards a target; restarted from
    // where it stands at every render call.
    struct Glide
    {
        float current;
        float step;
        int countdown;

        void retarget (float target, int lengthInSamples) noexcept
        {
            countdown = lengthInSamples;
            step = (target - current) / (float) lengthInSamples;
        }

        void advance() noexcept
        {
            if (countdown > 0)
            {
                current += step;
                --countdown;
            }
        }
    };

    int currentPart = 0;
    std::array<int, 128> noteToPart {};
    const float maxFmDeviation = 3000.0f; // Hz at full FM depth

    float carrierPhase = 0.0f;
    float carrierIncrement = 0.0f;
    float modulatorPhase = 0.0f;
    float modulatorIncrement = 0.0f;
    float lastCarrierOutput = 0.0f;

    std::array<OscillatorSnapshot, numParts> oscSnapshot {};
    float oscOffsets[numParts][4] {}; // carrier, modulator, FM depth, feedback

    AttackDecayEnvelope ampEnvelope;
    std::array<AmpEnvelopeSnapshot, numParts> ampSnapshot {};
    float ampOffsets[numParts][4] {}; // attack ms, release ms, attack curve, release curve

    float g = 0.0f, h = 0.0f, k = 0.0f, s1 = 0.0f, s2 = 0.0f, R = 0.0f;
    std::array<FilterSnapshot, numParts> filterSnapshot {};
    float filterOffsets[numParts][3] {}; // cutoff, resonance, mod depth

    DecayEnvelope pitchEnvelope;
    std::array<PitchEnvelopeSnapshot, numParts> pitchSnapshot {};
    float pitchOffsets[numParts][3] {}; // release ms, curve, depth

    std::array<float, numParts> triggerProbability {};
    std::array<bool, numParts> velocityTracking {};
    float velocity = 1.0f;
    std::array<float, numParts> velocityRandom {};
    std::array<float, numParts> randomLevel {};
    std::array<float, numParts> drive {}; // 1..100

    const float glideSeconds = 0.06f;
    int glideSamples = 2646;
    Glide cutoffGlide { 11000.0f, 0.0f, 0 };
    Glide resonanceGlide { 0.0f, 0.0f, 0 };
    Glide driveGlide { 1.0f, 0.0f, 0 };

    juce::Random random;

private:
    // What a render call holds fixed for all of its samples.
    struct CallValues
    {
        double T; // seconds per sample
        double singlePrecisionT; // the same, rounded to single precision
        float C, M, P, Q; // carrier Hz, modulator Hz, pitch sweep Hz, filter mod depth
        float fmDeviation, feedback; // Hz at the current FM depth, carrier feedback
        float velocityFactor, randomLevel;
        float lowestCutoff, highestCutoff; // Hz
        bool cutoffFollowsPitch;
    };

    template <int filterMode>
    void renderSamples (float* output, int startSample, int endSample, const CallValues& values) noexcept;

    void updateFilterCoefficients (float cutoff, float q, double singlePrecisionT) noexcept;

    bool hasFiniteState() const noexcept;

    // Clears the filter, oscillator and glide state after it stopped being
    // finite, and silences the samples of this call that are not finite, so
    // that the next note sounds.
    void clearNonFiniteState (float* output, int startSample, int endSample) noexcept;

    // The range of the filter's cutoff in Hz: 40 to 18000, but below the
    // Nyquist frequency at low sample rates.
    float lowestCutoff = 40.0f;
    float highestCutoff = 18000.0f;

    // The cutoff, q and sample period of the coefficients in g, h, k and R.
    float coefficientCutoff = -1.0f;
    float coefficientQ = -1.0f;
    double coefficientT = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessaronSynthVoice)
};
