// Preset files: any bytes loaded as a preset, the way a program change loads
// one. Whatever was loaded, the state must be bounded
// (fuzzsupport::checkStateIsBounded) and a preset saved from it must load
// again.

#include "FuzzSupport.h"

#include <unistd.h>

namespace
{
// Named after the process, since parallel fuzzing jobs share the home folder.
juce::File homeFile (const char* name)
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (juce::String (name) + "-" + juce::String ((int) getpid()) + ".tpp");
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    return fuzzsupport::initialise();
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = fuzzsupport::processor();

    const auto input = homeFile ("fuzz-input");
    input.replaceWithData (data, size);
    processor.performProgramChangeLoad (input);
    fuzzsupport::checkStateIsBounded (processor);

    const auto saved = homeFile ("fuzz-saved");

    if (processor.presetManager.savePreset (processor.parameters.copyState(), saved).failed())
        fuzzsupport::fail ("the state could not be saved as a preset");

    if (processor.presetManager.loadPreset (saved, processor.parameters).failed())
    {
        std::fprintf (stderr, "saved preset:\n%s\n", saved.loadFileAsString().toRawUTF8());
        fuzzsupport::fail ("a preset saved from the state did not load");
    }

    return 0;
}
