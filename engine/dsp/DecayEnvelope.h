#pragma once

#include "engine/dsp/EnvelopeMath.h"

// The pitch envelope of a voice: a power-curve decay from 1 to 0 that either
// finishes or, with loop set, starts again after one sample of 0, for as long
// as the note lasts.
//
// The decay length set here takes effect at the next note-on; the curve
// exponent and the loop switch are set directly by the voice before every
// note-on.
class DecayEnvelope
{
public:
    void setSampleRate (double newSampleRate) noexcept;
    void setDecayTimeMs (float milliseconds) noexcept;

    // Restarts the envelope from 1.
    void noteOn() noexcept;

    // The next value, 0..1; 0 once the envelope has finished.
    float getNextSample() noexcept;

    bool isFinished() const noexcept { return finished; }

    double sampleRate = 44100.0;
    bool active = false;
    bool finished = true;
    float decaySamples = 0.0f;
    float activeDecaySamples = 0.0f;
    int position = 0;
    double curve = (double) 1.2f;
    bool loop = false;
};

// Called once per sample by the voice, so defined here to be inlined.
inline float DecayEnvelope::getNextSample() noexcept
{
    float out = 0.0f;

    if (active)
    {
        if ((float) position > activeDecaySamples || activeDecaySamples == 0.0f)
        {
            // End of a cycle: this sample stays 0, and a looping envelope
            // starts its next cycle at 1 on the following sample.
            position = 0;
            active = loop;
            finished = ! loop;
        }
        else
        {
            out = EnvelopeMath::powerCurve (1.0f - (float) position / activeDecaySamples, curve);
            ++position;
        }
    }

    return finished ? 0.0f : EnvelopeMath::clampToUnit (out);
}
