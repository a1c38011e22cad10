#include "engine/DecayEnvelope.h"

#include "engine/EnvelopeMath.h"

void DecayEnvelope::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
}

void DecayEnvelope::setDecayTimeMs (float milliseconds) noexcept
{
    decaySamples = EnvelopeMath::millisecondsToSamples (sampleRate, milliseconds);
}

void DecayEnvelope::noteOn() noexcept
{
    activeDecaySamples = decaySamples;
    active = true;
    finished = false;
    position = 0;
}

float DecayEnvelope::getNextSample() noexcept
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
