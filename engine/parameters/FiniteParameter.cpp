/*
 * Stores the value in real units in an atomic float and converts it to and from the host's 0..1
 * form through the range on every get and set, so any thread reads one whole value. Text comes
 * from the given value-to-text function when there is one. Otherwise it is the value printed with
 * the decimal places counted once, at construction, from the range's interval.
 */
#include "engine/parameters/FiniteParameter.h"

#include "vorn/core/NumberParsing.h"

#include <cmath>

namespace
{
// The decimal places that the range's interval has, at most 7, as the
// framework's float parameter shows its value.
int getNumDecimalPlaces (const juce::NormalisableRange<float>& range)
{
    int places = 7;

    if (range.interval != 0.0f)
    {
        if (juce::approximatelyEqual (std::abs (range.interval - std::floor (range.interval)), 0.0f))
            return 0;

        // For example, an interval of 0.1 gives v = 1000000, and stripping its six trailing zeros
        // leaves 1 place. An interval of 0.001 leaves 3, and a whole interval such as 1.0 returns
        // 0 above.
        auto v = std::abs (juce::roundToInt (range.interval * std::pow (10, places)));

        while ((v % 10) == 0 && places > 0)
        {
            --places;
            v /= 10;
        }
    }

    return places;
}
} // namespace

FiniteParameter::FiniteParameter (const juce::ParameterID& parameterID,
                                  const juce::String& parameterName,
                                  const juce::String& labelText,
                                  juce::NormalisableRange<float> valueRange,
                                  float defaultValueToUse,
                                  ValueToText valueToTextToUse)
    : juce::RangedAudioParameter (parameterID, parameterName, juce::AudioProcessorParameterWithIDAttributes().withLabel (labelText)),
      range (std::move (valueRange)),
      defaultValue (defaultValueToUse),
      value (defaultValueToUse),
      valueToText (std::move (valueToTextToUse)),
      numDecimalPlaces (getNumDecimalPlaces (range))
{
}

float FiniteParameter::getValue() const
{
    return convertTo0to1 (value.load());
}

void FiniteParameter::setValue (float newValue)
{
    // A non-finite value is dropped and the last stored value stays. A finite value is snapped to
    // the range's interval by the base class's convertFrom0to1.
    if (std::isfinite (newValue))
        value = convertFrom0to1 (newValue);
}

float FiniteParameter::getDefaultValue() const
{
    return range.convertTo0to1 (defaultValue);
}

int FiniteParameter::getNumSteps() const
{
    return juce::RangedAudioParameter::getNumSteps();
}

juce::String FiniteParameter::getText (float normalisedValue, int maximumLength) const
{
    return getTextOfValue (convertFrom0to1 (normalisedValue), maximumLength);
}

juce::String FiniteParameter::getTextOfValue (float valueInRange, int maximumLength) const
{
    if (valueToText != nullptr)
        return valueToText (valueInRange);

    const juce::String text (valueInRange, numDecimalPlaces);
    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
}

float FiniteParameter::getValueForText (const juce::String& text) const
{
    return convertTo0to1 ((float) NumberParsing::parseDouble (text));
}
