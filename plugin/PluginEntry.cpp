// The plug-in's entry: the framework's VST 2 client asks here for the
// processor that it wraps. The processor is given the editor layer's factory,
// so that hosts get its window from createEditor, while the engine itself
// knows no window.

#include "editor/TessaronAudioProcessorEditor.h"
#include "engine/processor/TessaronAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TessaronAudioProcessor (createTessaronEditor);
}
