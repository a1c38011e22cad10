#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "tests/TemporaryHome.h"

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

    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
