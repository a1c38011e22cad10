/*
 * Stores the rate and stage lengths; noteOn copies those lengths into the active ones, so a change
 * made during a note waits for the next note-on.
 */
#include "engine/dsp/AttackDecayEnvelope.h"

void AttackDecayEnvelope::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
}

void AttackDecayEnvelope::setAttackTimeMs (float milliseconds) noexcept
{
    // Converts with the stored sampleRate, so setSampleRate must come first.
    attackSamples = EnvelopeMath::millisecondsToSamples (sampleRate, milliseconds);
}

void AttackDecayEnvelope::setDecayTimeMs (float milliseconds) noexcept
{
    decaySamples = EnvelopeMath::millisecondsToSamples (sampleRate, milliseconds);
}

void AttackDecayEnvelope::noteOn() noexcept
{
    activeAttackSamples = attackSamples;
    activeDecaySamples = decaySamples;
    decaying = false;
    finished = false;
    attacking = true;
    position = 0;
}
