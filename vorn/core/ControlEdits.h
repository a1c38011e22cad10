#pragma once

namespace vorn
{
// Hears of the writes that a window's controls make to their parameters: a
// knob's drag (its gesture's begin and end, and each value), a switch's click.
// The controls' attachments tell of each such write while they make it, so
// that the owner of the parameters can tell the user's own writes from all
// the others that reach the same parameters on the same thread (the host's
// automation, mapped controllers, loaded states). Message thread.
class ControlEdits
{
public:
    virtual ~ControlEdits() = default;

    // Around one write of a control: its gesture's begin or end, or a value.
    virtual void controlEditStarts() = 0;
    virtual void controlEditEnds() = 0;

    // Tells of one write for as long as it lives; does nothing without a
    // listener.
    class Scope
    {
    public:
        explicit Scope (ControlEdits* editsToTell) : edits (editsToTell)
        {
            if (edits != nullptr)
                edits->controlEditStarts();
        }

        ~Scope()
        {
            if (edits != nullptr)
                edits->controlEditEnds();
        }

        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;

    private:
        ControlEdits* const edits;
    };
};
} // namespace vorn
