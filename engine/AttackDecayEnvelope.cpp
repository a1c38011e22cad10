/*
 * Produces a one-shot attack-then-decay envelope in the range 0 to 1, one value per getNextSample
 * call. The times are turned into sample counts when they are set, at the sample rate set before,
 * so setSampleRate must come first. noteOn copies the counts, so a later change applies from the
 * next note.
 */
#include "engine/AttackDecayEnvelope.h"

#include "engine/EnvelopeMath.h"

void AttackDecayEnvelope::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
}

void AttackDecayEnvelope::setAttackTimeMs (float milliseconds) noexcept
{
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

float AttackDecayEnvelope::getNextSample() noexcept
{
    float out = 0.0f;

    if (attacking)
    {
        // A zero-length attack ends at once, so the first sample already comes from the decay.
        // With 100 attack samples, positions 0 to 100 give 101 rising values.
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

    // Once finished, it returns 0 until the next noteOn.
    return finished ? 0.0f : EnvelopeMath::clampToUnit (out);
}
