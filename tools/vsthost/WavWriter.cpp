#include "WavWriter.h"

#include <cstdint>
#include <fstream>

namespace
{
void writeLE (std::ofstream& out, uint32_t value, int numBytes)
{
    for (int i = 0; i < numBytes; ++i)
        out.put (static_cast<char> ((value >> (8 * i)) & 0xff));
}
} // namespace

// Float samples are not PCM: their format chunk is the extended one, with the
// size of its (here empty) extension, and a "fact" chunk gives the length in
// frames.
bool writeWavFile (const std::string& path, const std::vector<std::vector<float>>& channels, double sampleRate)
{
    std::ofstream out (path, std::ios::binary);

    if (! out)
        return false;

    const auto numChannels = static_cast<uint32_t> (channels.size());
    const auto numFrames = static_cast<uint32_t> (channels.empty() ? 0 : channels.front().size());
    const auto rate = static_cast<uint32_t> (sampleRate);
    const uint32_t bytesPerSample = 4;
    const auto dataSize = numFrames * numChannels * bytesPerSample;
    const uint32_t formatSize = 18, factSize = 4;

    out.write ("RIFF", 4);
    writeLE (out, 4 + (8 + formatSize) + (8 + factSize) + (8 + dataSize), 4);
    out.write ("WAVE", 4);

    out.write ("fmt ", 4);
    writeLE (out, formatSize, 4);
    writeLE (out, 3, 2); // IEEE float
    writeLE (out, numChannels, 2);
    writeLE (out, rate, 4);
    writeLE (out, rate * numChannels * bytesPerSample, 4);
    writeLE (out, numChannels * bytesPerSample, 2);
    writeLE (out, 32, 2);
    writeLE (out, 0, 2); // no extension

    out.write ("fact", 4);
    writeLE (out, factSize, 4);
    writeLE (out, numFrames, 4);

    out.write ("data", 4);
    writeLE (out, dataSize, 4);

    for (uint32_t frame = 0; frame < numFrames; ++frame)
        for (const auto& channel : channels)
            out.write (reinterpret_cast<const char*> (&channel[frame]), sizeof (float));

    return static_cast<bool> (out);
}
