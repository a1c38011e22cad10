#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <set>

// The framework's own step of its message loop (declared in its Linux
// messaging code): dispatches what is pending, or returns false at once.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

// Helpers for tests of components: mouse events made by hand, and running the
// message loop (timers, change messages, asynchronous menus) for a while.
namespace UiTestSupport
{
// A press of the given mouse buttons and keys at the centre of the component
// (clicks: 2 for the second press of a double-click; dragBy moves the
// position away from where the press started).
inline juce::MouseEvent mouseEventOn (juce::Component& component,
                                      juce::ModifierKeys modifiers,
                                      int clicks = 1,
                                      juce::Point<float> dragBy = {})
{
    const auto pressPosition = component.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();

    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                             pressPosition + dragBy,
                             modifiers,
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY,
                             &component,
                             &component,
                             now,
                             pressPosition,
                             now,
                             clicks,
                             dragBy != juce::Point<float>());
}

// Runs the message loop until the condition holds or the time is up; gives
// the condition's last answer.
inline bool runMessagesUntil (const std::function<bool()>& condition, int timeoutMs = 3000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
    }

    return true;
}

inline void runMessagesFor (int milliseconds)
{
    runMessagesUntil ([]
                      { return false; },
                      milliseconds);
}

// The first component of the type at or below the parent.
template <typename ComponentType>
ComponentType* findInside (juce::Component& parent)
{
    if (auto* found = dynamic_cast<ComponentType*> (&parent))
        return found;

    for (auto* child : parent.getChildren())
        if (auto* found = findInside<ComponentType> (*child))
            return found;

    return nullptr;
}

// The colours a drawable paints with: the solid fills of its shapes, and of
// their strokes where they have one, that are not fully transparent.
inline std::set<juce::uint32> coloursOf (juce::Component& drawable)
{
    std::set<juce::uint32> colours;

    const auto add = [&colours] (const juce::FillType& fill)
    {
        if (fill.isColour() && ! fill.colour.isTransparent())
            colours.insert (fill.colour.getARGB());
    };

    if (auto* shape = dynamic_cast<juce::DrawableShape*> (&drawable))
    {
        add (shape->getFill());

        if (shape->getStrokeType().getStrokeThickness() > 0.0f)
            add (shape->getStrokeFill());
    }

    for (auto* child : drawable.getChildren())
        colours.merge (coloursOf (*child));

    return colours;
}
} // namespace UiTestSupport
