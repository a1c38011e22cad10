#pragma once

#include "engine/processor/TessaronAudioProcessor.h"
#include "tests/TemporaryHome.h"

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
    if (! isInsideTemporaryHome())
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

// What every target's LLVMFuzzerInitialize does: check the home folder and
// build the processor before the first input.
inline int initialise()
{
    refuseOutsideTemporaryHome();
    processor();
    return 0;
}
} // namespace fuzzsupport
