// How long the file dialogs' browser takes to show a large folder: from the
// browser's making until its list holds every file of the folder, the
// message loop running meanwhile as the window's would.

#include "tests/UiTestSupport.h"
#include "vorn/kit/dialogs/FileBrowser.h"

#include <benchmark/benchmark.h>

namespace
{
// A folder of that many empty presets in the home folder, made once.
juce::File folderOfPresets (int count)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("presets " + juce::String (count));

    if (! folder.isDirectory())
    {
        folder.createDirectory();

        for (int index = 0; index < count; ++index)
            folder.getChildFile ("Kit " + juce::String (index) + ".tpp").create();
    }

    return folder;
}

void browserShowsAFolder (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    const auto count = (int) state.range (0);
    const auto folder = folderOfPresets (count);
    const auto longestWaitMs = 300000;
    int shown = 0;

    for (auto _ : state)
    {
        vorn::FileBrowser browser (false, folder, "*.tpp");
        auto* list = UiTestSupport::findInside<juce::ListBox> (browser);

        UiTestSupport::runMessagesUntil ([list, count]
                                         { return list->getModel()->getNumRows() >= count; },
                                         longestWaitMs);
        shown = list->getModel()->getNumRows();
    }

    state.counters["files shown"] = shown;
}

BENCHMARK (browserShowsAFolder)->Arg (1000)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond)->UseRealTime();
} // namespace
