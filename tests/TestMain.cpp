#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "tests/TemporaryHome.h"

#include <cstdlib>
#include <iostream>

// The engine's tests read and write presets, preferences and logs, so they
// run only inside the temporary home folder that with-temp-home.sh makes.
int main (int argc, char** argv)
{
    if (! isInsideTemporaryHome())
    {
        std::cerr << "Refusing to run outside a temporary home folder: use tests/with-temp-home.sh or ctest\n";
        return 2;
    }

    // Without a display the framework falls back to ":0.0", which on a shared
    // machine may be another program's virtual X server that goes away in
    // the middle of a test. Headless tests name a display that never exists.
    if (const char* display = std::getenv ("DISPLAY"); display == nullptr || *display == 0)
        setenv ("DISPLAY", ":65535", 1);

    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
