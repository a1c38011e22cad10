// The framework's X11 declarations (X11Symbols, the X headers) come with its
// GUI module only when asked for before the module is first included.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "vorn/kit/OwnXConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace vorn
{
#if JUCE_LINUX || JUCE_BSD
OwnXConnection::OwnXConnection()
{
    if (juce::XWindowSystem::getInstanceWithoutCreating() == nullptr)
        return;

    // The same display as the framework's, which falls back to the first
    // one when none is set.
    const auto* name = std::getenv ("DISPLAY");
    display = juce::X11Symbols::getInstance()->xOpenDisplay (name != nullptr && *name != 0 ? name : ":0.0");
}

OwnXConnection::~OwnXConnection()
{
    if (display != nullptr)
        juce::X11Symbols::getInstance()->xCloseDisplay (static_cast<::Display*> (display));
}
#else
OwnXConnection::OwnXConnection() = default;
OwnXConnection::~OwnXConnection() = default;
#endif
} // namespace vorn
