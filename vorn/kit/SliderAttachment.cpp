#include "vorn/kit/SliderAttachment.h"

namespace vorn
{
namespace
{
    // The parameter's range for a slider, whose range functions are handed
    // the slider's own start and end.
    juce::NormalisableRange<double> sliderRangeOf (const juce::RangedAudioParameter& parameter)
    {
        const auto range = parameter.getNormalisableRange();

        const auto withEnds = [range] (double start, double end)
        {
            auto r = range;
            r.start = (float) start;
            r.end = (float) end;
            return r;
        };

        juce::NormalisableRange<double> sliderRange {
            (double) range.start,
            (double) range.end,
            [withEnds] (double start, double end, double proportion)
            { return (double) withEnds (start, end).convertFrom0to1 ((float) proportion); },
            [withEnds] (double start, double end, double value)
            { return (double) withEnds (start, end).convertTo0to1 ((float) value); },
            [withEnds] (double start, double end, double value)
            { return (double) withEnds (start, end).snapToLegalValue ((float) value); }
        };

        sliderRange.interval = range.interval;
        sliderRange.skew = range.skew;
        sliderRange.symmetricSkew = range.symmetricSkew;
        return sliderRange;
    }
} // namespace

SliderAttachment::SliderAttachment (juce::RangedAudioParameter& parameterToAttach, juce::Slider& sliderToAttach, ControlEdits* editsToTell)
    : slider (sliderToAttach),
      parameter (parameterToAttach),
      edits (editsToTell),
      attachment (parameterToAttach, [this] (float value)
                  { showValue (value); })
{
    slider.valueFromTextFunction = [&p = parameterToAttach] (const juce::String& text)
    { return (double) p.convertFrom0to1 (p.getValueForText (text)); };
    slider.textFromValueFunction = [&p = parameterToAttach] (double value)
    { return p.getText (p.convertTo0to1 ((float) value), 0); };
    slider.setDoubleClickReturnValue (true, parameter.convertFrom0to1 (parameter.getDefaultValue()));
    slider.setNormalisableRange (sliderRangeOf (parameter));

    attachment.sendInitialUpdate();
    slider.valueChanged();
    slider.addListener (this);
}

SliderAttachment::~SliderAttachment()
{
    slider.removeListener (this);

    // The slider never tells the end of a drag cut short: the window is
    // going, so the end is no edit of the user's.
    if (dragIsOpen)
        attachment.endGesture();
}

void SliderAttachment::showValue (float newValue)
{
    const juce::ScopedValueSetter<bool> showing (showingValue, true);
    slider.setValue (newValue, juce::sendNotificationSync);
    valueShown = slider.getValue();
}

// Only a value that the user gave the slider is written: never one that it
// took from its parameter, also when the slider tells of it later, outside
// showValue. By then the parameter may hold another value from outside (a
// mapped controller, the host), which the echo would overwrite as the user's.
void SliderAttachment::sliderValueChanged (juce::Slider*)
{
    if (showingValue || slider.getValue() == valueShown)
        return;

    const ControlEdits::Scope edit (edits, parameter);
    attachment.setValueAsPartOfGesture ((float) slider.getValue());
}

void SliderAttachment::sliderDragStarted (juce::Slider*)
{
    const ControlEdits::Scope edit (edits, parameter);
    dragIsOpen = true;
    attachment.beginGesture();
}

void SliderAttachment::sliderDragEnded (juce::Slider*)
{
    const ControlEdits::Scope edit (edits, parameter);
    dragIsOpen = false;
    attachment.endGesture();
}
} // namespace vorn
