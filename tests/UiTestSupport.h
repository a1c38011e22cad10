#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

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
} // namespace UiTestSupport
