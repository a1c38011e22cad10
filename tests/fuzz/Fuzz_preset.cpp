// Preset files: any bytes loaded as a preset, the way a program change loads
// one. Whatever was loaded, the state must be bounded
// (fuzzsupport::checkStateIsBounded) and a preset saved from it must load
// again.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    return fuzzsupport::initialise();
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = fuzzsupport::processor();

    const auto input = fuzzsupport::homeFile ("fuzz-input");
    input.replaceWithData (data, size);
    processor.performProgramChangeLoad (input);
    fuzzsupport::checkStateIsBounded (processor);
    fuzzsupport::checkSavedPresetLoadsAgain (processor);
    return 0;
}
