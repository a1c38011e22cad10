// The host's state chunk: any bytes given to setStateInformation. Whatever
// was read, every chunk that the processor then writes must be readable, so
// that no input can leave a state that the host cannot restore, and a chunk
// restored and saved again must be the same. The state read must be bounded
// (fuzzsupport::checkStateIsBounded), and a preset saved from it must load
// again.

#include "FuzzSupport.h"

#include "engine/state/StateChunkFormat.h"

namespace
{
juce::MemoryBlock writeReadableChunk (TessaronAudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);

    if (StateChunkFormat::read (chunk.getData(), (int) chunk.getSize()) == nullptr)
    {
        std::fprintf (stderr, "unreadable chunk:\n%s\n", static_cast<const char*> (chunk.getData()) + 8);
        fuzzsupport::fail ("the processor wrote a chunk that it cannot read");
    }

    return chunk;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    return fuzzsupport::initialise();
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = fuzzsupport::processor();
    processor.setStateInformation (data, (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max()));
    fuzzsupport::checkStateIsBounded (processor);
    fuzzsupport::checkSavedPresetLoadsAgain (processor);

    const auto written = writeReadableChunk (processor);
    processor.setStateInformation (written.getData(), (int) written.getSize());

    if (writeReadableChunk (processor) != written)
    {
        std::fprintf (stderr, "chunk:\n%s\n", static_cast<const char*> (written.getData()) + 8);
        fuzzsupport::fail ("a chunk restored and saved again is not the same");
    }

    return 0;
}
