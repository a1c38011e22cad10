#pragma once

#include "engine/dsp/EnvelopeMath.h"

// The amplitude envelope of a voice: a power-curve attack from 0 to 1, then a
// power-curve decay back to 0, then silence until the next note-on. It has no
// sustain and ignores note-off: once started it runs both stages to the end.
//
// The stage lengths set here take effect at the next note-on; the curve
// exponents are set directly by the voice before every note-on.
class AttackDecayEnvelope
{
public:
    void setSampleRate (double newSampleRate) noexcept;
    void setAttackTimeMs (float milliseconds) noexcept;
    void setDecayTimeMs (float milliseconds) noexcept;

    // Restarts the envelope from the beginning of its attack.
    void noteOn() noexcept;

    // The next value, 0..1; 0 once the envelope has finished.
    float getNextSample() noexcept;

    bool isFinished() const noexcept { return finished; }

    double sampleRate = 44100.0;
    bool attacking = false;
    bool decaying = false;
    bool finished = true;
    float attackSamples = 0.0f;
    float decaySamples = 0.0f;
    float activeAttackSamples = 0.0f;
    float activeDecaySamples = 0.0f;
    int position = 0;
    double attackCurve = (double) 0.9f;
    double decayCurve = (double) 1.2f;
};

// Called once per sample by the voice, so defined here to be inlined.
inline float AttackDecayEnvelope::getNextSample() noexcept
{
    float out = 0.0f;

    if (attacking)
    {
        if ((float) position > activeAttackSamples || activeAttackSamples == 0.0f)
        {
            // The attack is over: the decay's first value follows in this same call.
            attacking = false;
            decaying = true;
            finished = false;
            position = 0;
        }
        else
        {
            out = EnvelopeMath::powerCurve ((float) position / activeAttackSamples, attackCurve);
            ++position;
        }
    }

    if (decaying)
    {
        if ((float) position > activeDecaySamples || activeDecaySamples == 0.0f)
        {
            attacking = false;
            decaying = false;
            finished = true;
            position = 0;
        }
        else
        {
            out = EnvelopeMath::powerCurve (1.0f - (float) position / activeDecaySamples, decayCurve);
            ++position;
        }
    }

    return finished ? 0.0f : EnvelopeMath::clampToUnit (out);
}
