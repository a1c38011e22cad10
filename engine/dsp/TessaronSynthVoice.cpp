#include "engine/dsp/TessaronSynthVoice.h"

#include "engine/dsp/SampleRate.h"

namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr double pi = juce::MathConstants<double>::pi;
constexpr float twoPiFloat = juce::MathConstants<float>::twoPi;

// Bounds of the random offsets, in engine units. The curve and pitch-release
// bounds reach past their knobs' ranges on purpose.
constexpr float minFrequency = 20.0f, maxFrequency = 3000.0f;
constexpr float maxFeedback = 0.99f;
constexpr float minAttackMs = 1.0f, maxAttackMs = 500.0f;
constexpr float minReleaseMs = 1.0f, maxReleaseMs = 2000.0f;
constexpr float minCurve = 1.0f, maxCurve = 40.0f;
constexpr float minCutoff = 40.0f, maxCutoff = 18000.0f;

// The filter's cutoff stays below this part of the sample rate (0.9 of the
// Nyquist frequency): above it the filter's tangent would fold the cutoff
// back down. From 40 kHz up, 18000 Hz is the lower limit.
constexpr double highestCutoffPerSampleRate = 0.45;

// Where the glides stand when a voice is built, and again after its state was
// cleared.
constexpr float initialCutoff = 11000.0f, initialResonance = 0.0f, initialDrive = 1.0f;

float clampFloat (float value, float lower, float upper) noexcept
{
    return value < lower ? lower : (value > upper ? upper : value);
}
} // namespace

TessaronSynthVoice::TessaronSynthVoice()
{
    for (int note = 0; note < (int) noteToPart.size(); ++note)
        noteToPart[(size_t) note] = note % numParts;

    triggerProbability.fill (1.0f);
    randomLevel.fill (1.0f);
    drive.fill (1.0f);

    random.setSeedRandomly();
}

TessaronSynthVoice::~TessaronSynthVoice() = default;

bool TessaronSynthVoice::canPlaySound (juce::SynthesiserSound*) { return true; }
void TessaronSynthVoice::pitchWheelMoved (int) {}
void TessaronSynthVoice::controllerMoved (int, int) {}

// A rate the engine cannot work at changes nothing: the voice, and the
// framework's stored rate that rendering reads, stay at the last usable rate
// (44.1 kHz before any).
void TessaronSynthVoice::setCurrentPlaybackSampleRate (double newRate)
{
    if (! SampleRate::isUsable (newRate))
        return;

    juce::SynthesiserVoice::setCurrentPlaybackSampleRate (newRate);
    ampEnvelope.setSampleRate (newRate);
    pitchEnvelope.setSampleRate (newRate);
    glideSamples = (int) ((double) glideSeconds * newRate);
    highestCutoff = (float) juce::jmin ((double) maxCutoff, highestCutoffPerSampleRate * newRate);
    lowestCutoff = juce::jmin (minCutoff, highestCutoff);
}

void TessaronSynthVoice::resetFilterState() noexcept
{
    s1 = 0.0f;
    s2 = 0.0f;
    lastCarrierOutput = 0.0f;
}

void TessaronSynthVoice::copySnapshots (const PartSnapshotTables& tables) noexcept
{
    oscSnapshot = tables.oscillator;
    ampSnapshot = tables.ampEnvelope;
    filterSnapshot = tables.filter;
    pitchSnapshot = tables.pitchEnvelope;
    triggerProbability = tables.triggerProbability;
    velocityTracking = tables.velocityTracking;
    velocityRandom = tables.velocityRandom;

    for (size_t part = 0; part < drive.size(); ++part)
        drive[part] = 1.0f + 99.0f * tables.drive[part];
}

//==============================================================================
void TessaronSynthVoice::startNote (int midiNoteNumber, float noteVelocity, juce::SynthesiserSound*, int)
{
    const int part = (midiNoteNumber >= 0 && midiNoteNumber < (int) noteToPart.size()) ? noteToPart[(size_t) midiNoteNumber] : 0;
    const auto p = (size_t) part;

    // A note that loses its draw starts nothing. A sound still running on
    // this voice goes on with its own part's settings and channel.
    if (! (triggerProbability[p] > random.nextFloat()))
        return;

    currentPart = part;
    velocity = noteVelocity;
    carrierPhase = 0.0f;
    modulatorPhase = 0.0f;

    randomLevel[p] = clampFloat (1.0f - random.nextFloat() * velocityRandom[p], 0.0f, 1.0f);

    randomiseNoteParameters();

    cutoffGlide.current = filterSnapshot[p].cutoff + filterOffsets[p][0];
    cutoffGlide.countdown = 0;
    resonanceGlide.current = filterSnapshot[p].resonance + filterOffsets[p][1];
    resonanceGlide.countdown = 0;
    driveGlide.current = drive[p];
    driveGlide.countdown = 0;

    const auto& amp = ampSnapshot[p];
    ampEnvelope.setAttackTimeMs (amp.attack + ampOffsets[p][0]);
    ampEnvelope.setDecayTimeMs (amp.release + ampOffsets[p][1]);
    ampEnvelope.attackCurve = (double) (amp.attackCurve + ampOffsets[p][2]);
    ampEnvelope.decayCurve = (double) (amp.releaseCurve + ampOffsets[p][3]);
    ampEnvelope.noteOn();

    const auto& pitch = pitchSnapshot[p];
    pitchEnvelope.setDecayTimeMs (pitch.release + pitchOffsets[p][0]);
    pitchEnvelope.curve = (double) (pitch.releaseCurve + pitchOffsets[p][1]);
    pitchEnvelope.loop = pitch.loop;
    pitchEnvelope.noteOn();
}

void TessaronSynthVoice::stopNote (float, bool allowTailOff)
{
    // Note-off never shortens a note. Without tail-off the voice is only
    // handed back to the synthesiser; its envelopes keep running.
    if (! allowTailOff)
        clearCurrentNote();
}

void TessaronSynthVoice::randomiseNoteParameters() noexcept
{
    const auto p = (size_t) currentPart;
    const auto& osc = oscSnapshot[p];
    const auto& amp = ampSnapshot[p];
    const auto& filter = filterSnapshot[p];
    const auto& pitch = pitchSnapshot[p];

    drawRandomOffset (osc.carrierRange, osc.carrierFrequency, minFrequency, maxFrequency, oscOffsets[p][0]);
    drawRandomOffset (osc.modulatorRange, osc.modulatorFrequency, minFrequency, maxFrequency, oscOffsets[p][1]);
    drawRandomOffset (osc.fmDepthRange, osc.fmDepth, 0.0f, 1.0f, oscOffsets[p][2]);
    drawRandomOffset (osc.feedbackRange, osc.feedback, 0.0f, maxFeedback, oscOffsets[p][3]);
    drawRandomOffset (amp.attackRange, amp.attack, minAttackMs, maxAttackMs, ampOffsets[p][0]);
    drawRandomOffset (amp.releaseRange, amp.release, minReleaseMs, maxReleaseMs, ampOffsets[p][1]);
    drawRandomOffset (amp.attackCurveRange, amp.attackCurve, minCurve, maxCurve, ampOffsets[p][2]);
    drawRandomOffset (amp.releaseCurveRange, amp.releaseCurve, minCurve, maxCurve, ampOffsets[p][3]);
    drawRandomOffset (filter.cutoffRange, filter.cutoff, minCutoff, maxCutoff, filterOffsets[p][0]);
    drawRandomOffset (filter.resonanceRange, filter.resonance, 0.0f, 1.0f, filterOffsets[p][1]);
    drawRandomOffset (filter.modDepthRange, filter.modDepth, -1.0f, 1.0f, filterOffsets[p][2]);
    drawRandomOffset (pitch.depthRange, pitch.depth, 0.0f, 1.0f, pitchOffsets[p][2]);
    drawRandomOffset (pitch.releaseRange, pitch.release, minReleaseMs, maxReleaseMs, pitchOffsets[p][0]);
    drawRandomOffset (pitch.releaseCurveRange, pitch.releaseCurve, minCurve, maxCurve, pitchOffsets[p][1]);
}

void TessaronSynthVoice::drawRandomOffset (const RandomRange& range, float value, float lowerBound, float upperBound, float& offsetSlot) noexcept
{
    const float amount = range.amount;

    if (! (amount > 0.01f))
    {
        offsetSlot = 0.0f;
        return;
    }

    const float r = random.nextFloat();

    if (range.direction == 0.0f)
        offsetSlot = -(r * ((value - lowerBound) * amount));
    else
        offsetSlot = r * ((upperBound - value) * amount);
}

//==============================================================================
void TessaronSynthVoice::renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    const auto p = (size_t) currentPart;
    const auto& filter = filterSnapshot[p];
    const auto& osc = oscSnapshot[p];

    // The glides start afresh from where they stand at every call.
    cutoffGlide.retarget (filter.cutoff + filterOffsets[p][0], glideSamples);
    resonanceGlide.retarget (filter.resonance + filterOffsets[p][1], glideSamples);
    driveGlide.retarget (drive[p], glideSamples);

    CallValues values;
    values.T = 1.0 / getSampleRate();
    values.singlePrecisionT = (double) (float) values.T;
    values.C = osc.carrierFrequency + oscOffsets[p][0];
    values.M = osc.modulatorFrequency + oscOffsets[p][1];
    values.fmDeviation = (osc.fmDepth + oscOffsets[p][2]) * maxFmDeviation;
    values.feedback = osc.feedback + oscOffsets[p][3];
    values.P = (pitchSnapshot[p].depth + pitchOffsets[p][2]) * (3000.0f - values.C);
    values.Q = filter.modDepth + filterOffsets[p][2];
    values.cutoffFollowsPitch = values.Q > 0.0f;
    values.velocityFactor = velocityTracking[p] ? velocity : 1.0f; // x 1 changes nothing
    values.randomLevel = randomLevel[p];
    values.lowestCutoff = lowestCutoff;
    values.highestCutoff = highestCutoff;

    auto* output = outputBuffer.getWritePointer ((int) p);
    const int endSample = startSample + numSamples;

    switch (filter.mode)
    {
        case 0:
            renderSamples<0> (output, startSample, endSample, values);
            break;
        case 1:
            renderSamples<1> (output, startSample, endSample, values);
            break;
        case 2:
            renderSamples<2> (output, startSample, endSample, values);
            break;
        case 3:
            renderSamples<3> (output, startSample, endSample, values);
            break;
        default:
            renderSamples<-1> (output, startSample, endSample, values);
            break;
    }

    if (! hasFiniteState())
        clearNonFiniteState (output, startSample, endSample);
}

// A state value that is no number or infinite would stay so for good, and
// every later note on this voice would be silent or not-a-number.
bool TessaronSynthVoice::hasFiniteState() const noexcept
{
    const float state[] = { s1, s2, lastCarrierOutput, carrierPhase, modulatorPhase, cutoffGlide.current, resonanceGlide.current, driveGlide.current };

    for (const auto value : state)
        if (! std::isfinite (value))
            return false;

    return true;
}

void TessaronSynthVoice::clearNonFiniteState (float* output, int startSample, int endSample) noexcept
{
    resetFilterState();
    carrierPhase = modulatorPhase = 0.0f;
    carrierIncrement = modulatorIncrement = 0.0f;
    cutoffGlide = { initialCutoff, 0.0f, 0 };
    resonanceGlide = { initialResonance, 0.0f, 0 };
    driveGlide = { initialDrive, 0.0f, 0 };
    coefficientCutoff = -1.0f;

    // This call's samples that went wrong are silenced.
    for (int i = startSample; i < endSample; ++i)
        if (! std::isfinite (output[i]))
            output[i] = 0.0f;
}

// The filter's coefficients for a cutoff and q. They depend on nothing else,
// so while cutoff and q stand still (no envelope modulation, no glide) the
// last ones are still right.
void TessaronSynthVoice::updateFilterCoefficients (float cutoff, float q, double singlePrecisionT) noexcept
{
    if (cutoff == coefficientCutoff && q == coefficientQ && singlePrecisionT == coefficientT)
        return;

    coefficientCutoff = cutoff;
    coefficientQ = q;
    coefficientT = singlePrecisionT;

    g = (float) std::tan (pi * (double) cutoff * singlePrecisionT);
    R = (float) (1.0 / (2.0 * (double) q));
    h = (float) (1.0 / (1.0 + 2.0 * (double) R * (double) g + (double) g * (double) g));
    k = (float) (2.0 * (double) R + (double) g);
}

// filterMode 0 low-pass, 1 high-pass, 2 band-pass, 3 notch; any other value
// runs the filter but outputs silence.
template <int filterMode>
void TessaronSynthVoice::renderSamples (float* output, int startSample, int endSample, const CallValues& values) noexcept
{
    const float C = values.C, M = values.M, P = values.P, Q = values.Q;
    const float cutoffLow = values.lowestCutoff, cutoffHigh = values.highestCutoff;

    for (int i = startSample; i < endSample; ++i)
    {
        if (ampEnvelope.isFinished())
        {
            clearCurrentNote();
            return;
        }

        const float e = pitchEnvelope.getNextSample();

        // Oscillators: the sines use the phases from before this sample's step.
        modulatorIncrement = (float) ((double) ((values.feedback * M) * lastCarrierOutput + M) * twoPi * values.T);
        const float m = std::sin (modulatorPhase);
        carrierIncrement = (float) ((double) (m * values.fmDeviation + (e * P + C)) * twoPi * values.T);
        const float x = std::sin (carrierPhase);
        lastCarrierOutput = x;

        const float a = (ampEnvelope.getNextSample() * values.velocityFactor) * values.randomLevel;

        // Cutoff and resonance, each gliding, the cutoff opened by an envelope.
        cutoffGlide.advance();
        const float s = values.cutoffFollowsPitch ? e : a;
        const float fc = clampFloat (cutoffGlide.current + s * (maxCutoff - cutoffGlide.current) * Q * Q, cutoffLow, cutoffHigh);

        resonanceGlide.advance();
        const float r = clampFloat (resonanceGlide.current, 0.0f, 1.0f);
        const float q = r * r * 9.5f + 0.5f;

        updateFilterCoefficients (fc, q, values.singlePrecisionT);

        // Saturating state-variable filter.
        const float hp = (x - k * s1 - s2) * h;
        const float bp = std::tanh (1.05f * (g * hp + s1));
        s1 = bp + g * hp;
        const float lp = g * bp + s2;
        s2 = lp + g * bp;

        float filtered = 0.0f;

        if constexpr (filterMode == 0)
            filtered = lp;
        else if constexpr (filterMode == 1)
            filtered = hp;
        else if constexpr (filterMode == 2)
            filtered = bp;
        else if constexpr (filterMode == 3)
            filtered = (float) (0.5 * (double) hp + 0.5 * (double) lp);

        driveGlide.advance();
        const float y = std::tanh ((filtered * a) * driveGlide.current);

        modulatorPhase += modulatorIncrement;

        if (modulatorPhase > twoPiFloat)
            modulatorPhase -= twoPiFloat;

        carrierPhase += carrierIncrement;

        if (carrierPhase > twoPiFloat)
            carrierPhase -= twoPiFloat;

        output[i] += y;
    }
}
