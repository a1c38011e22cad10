/*
 * Draws random values for the parameters listed under each list index and writes them as the
 * user's edits. addParameter fills the lists; randomisePart nudges each parameter from its current
 * real value, randomisePartFully picks any normalised value, and both write through
 * setNormalisedWithGesture.
 */
#include "engine/parameters/PartRandomiser.h"

#include <cmath>

namespace
{
bool isAbletonLive()
{
    return juce::PluginHostType().isAbletonLive();
}

// The range's own mapping from real to normalised units, without clamping
// or snapping: the value written is exactly the drawn one.
float toNormalised (const juce::NormalisableRange<float>& range, float value)
{
    // For a range 0..10, a value of 2.5 gives 0.25; a plain skew of 2 then turns that into 0.0625.
    auto proportion = (value - range.start) / (range.end - range.start);

    if (range.skew == 1.0f)
        return proportion;

    if (! range.symmetricSkew)
        return std::pow (proportion, range.skew);

    // Symmetric skew bends each half about the middle: 0.25 gives -0.5 here, then with skew 2
    // gives (1 - 0.25) / 2 = 0.375.
    const auto distanceFromMiddle = 2.0f * proportion - 1.0f;
    const auto sign = distanceFromMiddle < 0.0f ? -1.0f : 1.0f;
    return (1.0f + sign * std::pow (std::abs (distanceFromMiddle), range.skew)) / 2.0f;
}
} // namespace

PartRandomiser::PartRandomiser (juce::AudioProcessorValueTreeState& state)
    : parameters (&state),
      hostIsAbletonLive (isAbletonLive())
{
    random.setSeedRandomly();
}

void PartRandomiser::addParameter (const juce::String& parameterID, int listIndex)
{
    lists[(size_t) listIndex].add (parameterID);
}

void PartRandomiser::randomisePart (int listIndex, float amount, vorn::ControlEdits* edits)
{
    for (const auto& parameterID : lists[(size_t) listIndex])
    {
        auto* parameter = parameters->getParameter (parameterID);
        const auto& range = parameter->getNormalisableRange();

        const auto value = parameters->getRawParameterValue (parameterID)->load();
        const auto upwards = random.nextBool();
        const auto fraction = random.nextFloat();

        // For value 2 in 0..10, amount 0.5 and fraction 0.4, upwards gives 2 + 8 × 0.5 × 0.4 =
        // 3.6; with amount at most 1 the result stays inside the range.
        const auto newValue = upwards ? value + (range.end - value) * amount * fraction
                                      : value - (value - range.start) * amount * fraction;

        setNormalisedWithGesture (*parameter, toNormalised (range, newValue), edits);
    }
}

void PartRandomiser::randomisePartFully (int listIndex, vorn::ControlEdits* edits)
{
    for (const auto& parameterID : lists[(size_t) listIndex])
        setNormalisedWithGesture (*parameters->getParameter (parameterID), random.nextFloat(), edits);
}

void PartRandomiser::setNormalisedWithGesture (juce::RangedAudioParameter& parameter, float normalisedValue, vorn::ControlEdits* edits)
{
    vorn::ControlEdits::writeAsUsersEdit (edits, parameter, normalisedValue, ! hostIsAbletonLive);
}
