#pragma once

#include "engine/TessaronAudioProcessor.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// libFuzzer's entry points, which every target defines.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

// What the fuzz targets share: they build a processor, which creates preset
// folders in the home folder, so they run only inside the temporary home that
// tests/with-temp-home.sh makes.
namespace fuzzsupport
{
inline void refuseOutsideTemporaryHome()
{
    const char* home = std::getenv ("HOME");
    const char* testHome = std::getenv ("TESSARON_TEST_HOME");

    if (home == nullptr || testHome == nullptr || std::string (home) != testHome)
    {
        std::fprintf (stderr, "Refusing to run outside a temporary home folder: use tests/with-temp-home.sh\n");
        std::exit (2);
    }
}

// One processor for the whole run, as a host keeps one plug-in instance.
// Neither it nor JUCE is shut down: libFuzzer ends the process with exit(),
// where JUCE's shutdown would run after JUCE's own statics are gone.
inline TessaronAudioProcessor& processor()
{
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    static auto* instance = new TessaronAudioProcessor();
    juce::ignoreUnused (juce);
    return *instance;
}

[[noreturn]] inline void fail (const char* what)
{
    std::fprintf (stderr, "%s\n", what);
    std::abort();
}
} // namespace fuzzsupport
