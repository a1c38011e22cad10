/*
 * Stores the rate and decay length; noteOn copies that length into the active one and restarts at
 * 1, so changes wait for the next note.
 */
#include "engine/dsp/DecayEnvelope.h"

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
