#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vorn
{
// Hears of the writes that the user makes through a window: a control's
// writes to its parameter (a knob's drag: its gesture's begin and end, and
// each value; a switch's click) and the writes of the window's actions (a
// randomise, a clear, a paste, a sound load). Each writer tells of each of its
// writes while it makes it, one call into the parameter at a time (a
// gesture's begin, a value, a gesture's end), so that the owner of the
// parameters can tell the user's own writes from all the others that reach
// the same parameters on the same thread (the host's automation, mapped
// controllers, loaded states), even those that come inside the user's write:
// a host that sets a parameter from inside the plug-in's call, to another
// parameter or to the same one. Message thread.
class ControlEdits
{
public:
    virtual ~ControlEdits() = default;

    // Around one write to the parameter: the gesture's begin or end, or a
    // value. Only the first notification of that parameter inside is the
    // write's.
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

    // Sets a normalised value as the user's edit, in a change gesture of its
    // own unless withGesture is false, telling of each call on its own.
    static void writeAsUsersEdit (ControlEdits* edits, juce::AudioProcessorParameter& parameter, float value, bool withGesture)
    {
        if (withGesture)
        {
            const Scope edit (edits, parameter);
            parameter.beginChangeGesture();
        }

        {
            const Scope edit (edits, parameter);
            parameter.setValueNotifyingHost (value);
        }

        if (withGesture)
        {
            const Scope edit (edits, parameter);
            parameter.endChangeGesture();
        }
    }
};
} // namespace vorn
