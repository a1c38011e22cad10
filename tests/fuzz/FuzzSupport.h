#pragma once

#include "engine/processor/TessaronAudioProcessor.h"
#include "tests/TemporaryHome.h"
#include "vorn/core/NameLength.h"
#include "vorn/core/NumberParsing.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include <unistd.h>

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

// The controller map holds only bindings that name a controller, each
// (controller, parameter) pair once, and no more than its bound.
inline void checkControllerMap (const vorn::CCMapper& mapper)
{
    const auto map = mapper.copyMapTree();
    std::set<std::pair<juce::String, int>> pairs;

    if (map.getNumChildren() > mapper.getMaximumBindings())
        fail ("the controller map holds more bindings than its bound");

    for (const auto& binding : map)
    {
        const auto controller = NumberParsing::parseWholeInt (binding.getProperty (ccPropertyName).toString());

        if (! controller.has_value() || ! juce::isPositiveAndBelow (*controller, 128))
            fail ("a binding names no controller");

        if (! pairs.insert ({ binding.getType().toString(), *controller }).second)
            fail ("a (controller, parameter) pair is bound twice");
    }
}

// Whatever was read, the state holds names no longer than a name, only the
// parameters' entries, and a controller map as checkControllerMap says.
inline void checkStateIsBounded (TessaronAudioProcessor& processor)
{
    const auto tooLong = [] (const juce::String& name)
    { return name.length() > maximumNameLength; };

    for (const auto& name : processor.soundNames.getAll())
        if (tooLong (name))
            fail ("a sound name is longer than a name");

    if (tooLong (processor.presetManager.currentPresetName.get()))
        fail ("the preset name is longer than a name");

    const auto& state = processor.parameters.state;

    if (! state.hasType (stateTreeType) || state.getNumProperties() > 12)
        fail ("the state is not of the instrument's shape");

    for (int i = 0; i < state.getNumProperties(); ++i)
        if (tooLong (state.getProperty (state.getPropertyName (i)).toString()))
            fail ("an attribute of the state is longer than a name");

    for (const auto& child : state)
        if (child.getNumChildren() > 0 || processor.parameters.getParameter (child.getProperty ("id").toString()) == nullptr)
            fail ("the state holds something other than the parameters' entries");

    checkControllerMap (processor.ccMapper);
}

// A file in the home folder named after the process, since parallel fuzzing
// jobs share the home folder.
inline juce::File homeFile (const char* name)
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (juce::String (name) + "-" + juce::String ((int) getpid()) + ".tpp");
}

// Whatever was read, a preset saved from the state, with the parts' sound
// names as "Save Preset" writes it, must load again.
inline void checkSavedPresetLoadsAgain (TessaronAudioProcessor& processor)
{
    const auto saved = homeFile ("fuzz-saved");
    auto state = copyStateWithCurrentValues (processor.parameters);
    processor.putSoundNamesIntoTree (state);

    if (processor.presetManager.savePreset (state, saved).failed())
        fail ("the state could not be saved as a preset");

    if (processor.presetManager.loadPreset (saved, processor.parameters).failed())
    {
        std::fprintf (stderr, "saved preset:\n%s\n", saved.loadFileAsString().toRawUTF8());
        fail ("a preset saved from the state did not load");
    }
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
