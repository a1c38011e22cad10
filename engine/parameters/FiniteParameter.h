#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

// A parameter of a range whose value is always a finite number. A value that
// is not (not-a-number or infinite, set by a host, or typed into one as text)
// is ignored: the parameter keeps its last finite value, so that nothing
// else (the voices, the host's display, the next chunk) ever sees it.
//
// It otherwise behaves as the framework's AudioProcessorValueTreeState
// parameter: the default is not snapped to the range's interval, values are,
// and the text is the given function's, or else the value with as many
// decimal places as the range's interval has. Host text is read with the
// standard library (NumberParsing).
class FiniteParameter : public juce::RangedAudioParameter
{
public:
    using ValueToText = std::function<juce::String (float)>;

    FiniteParameter (const juce::ParameterID& parameterID,
                     const juce::String& parameterName,
                     const juce::String& labelText,
                     juce::NormalisableRange<float> valueRange,
                     float defaultValue,
                     ValueToText valueToText);

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

private:
    juce::String getTextOfValue (float value, int maximumLength) const;

    const juce::NormalisableRange<float> range;
    const float defaultValue;
    std::atomic<float> value;
    const ValueToText valueToText;
    const int numDecimalPlaces;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiniteParameter)
};
