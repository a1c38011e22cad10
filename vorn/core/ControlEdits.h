#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vorn
{
// Hears of the writes that a window's controls make to their parameters: a
// knob's drag (its gesture's begin and end, and each value), a switch's click.
// The controls' attachments tell of each such write while they make it, so
// that the owner of the parameters can tell the user's own writes from all
// the others that reach the same parameters on the same thread (the host's
// automation, mapped controllers, loaded states), even those that come
// inside the control's write, to other parameters. Message thread.
class ControlEdits
{
public:
    virtual ~ControlEdits() = default;

    // Around one write of a control to its parameter: the gesture's begin or
    // end, or a value.
    virtual void controlEditStarts (const juce::AudioProcessorParameter& parameter) = 0;
    virtual void controlEditEnds (const juce::AudioProcessorParameter& parameter) = 0;

    // Tells of one write for as long as it lives; does nothing without a
    // listener.
    class Scope
    {
    public:
        Scope (ControlEdits* editsToTell, const juce::AudioProcessorParameter& parameterWritten)
            : edits (editsToTell), parameter (parameterWritten)
        {
            if (edits != nullptr)
                edits->controlEditStarts (parameter);
        }

        ~Scope()
        {
            if (edits != nullptr)
                edits->controlEditEnds (parameter);
        }

        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;

    private:
        ControlEdits* const edits;
        const juce::AudioProcessorParameter& parameter;
    };
};
} // namespace vorn
