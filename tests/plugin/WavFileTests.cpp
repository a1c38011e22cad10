// The host's WAV files: 32-bit float samples with the header that non-PCM
// samples need (the format chunk's extension size and a "fact" chunk).

#include "WavWriter.h"
#include "tests/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
// Reads the whole file; a file that cannot be opened gives an empty vector.
std::vector<unsigned char> readBytes (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

// Assembles the value from its highest byte down, which reads little-endian. Bytes 0x44, 0xAC read
// as 2 bytes give 0xAC44 = 44100. at() throws if the read runs past the end.
uint32_t readLE (const std::vector<unsigned char>& bytes, size_t offset, int numBytes)
{
    uint32_t value = 0;

    for (int i = numBytes - 1; i >= 0; --i)
        value = (value << 8) | bytes.at (offset + (size_t) i);

    return value;
}

std::string tagAt (const std::vector<unsigned char>& bytes, size_t offset)
{
    // The four-character chunk ID starting at offset.
    return { bytes.begin() + (long) offset, bytes.begin() + (long) offset + 4 };
}

TEST (WavFile, HoldsFloatSamplesBehindACompleteHeader)
{
    ASSERT_TRUE (isInsideTemporaryHome()) << "run through tests/with-temp-home.sh or ctest";
    const auto path = std::string (std::getenv ("HOME")) + "/render.wav";

    // Stereo with three frames, mono with one frame, and three channels with no frames; each case
    // has at least one channel, so front() below is valid.
    const struct
    {
        std::vector<std::vector<float>> channels;
        uint32_t rate;
    } cases[] = {
        { { { 0.5f, -0.25f, 1.0f }, { -1.0f, 0.125f, 0.0f } }, 44100 },
        { { { 0.75f } }, 48000 },
        { { {}, {}, {} }, 96000 },
    };

    for (const auto& c : cases)
    {
        const auto numChannels = (uint32_t) c.channels.size();
        const auto numFrames = (uint32_t) c.channels.front().size();
        SCOPED_TRACE (std::to_string (numChannels) + " channels of " + std::to_string (numFrames) + " frames");
        ASSERT_TRUE (writeWavFile (path, c.channels, c.rate));
        const auto bytes = readBytes (path);

        // RIFF, then the format chunk of 18 bytes: IEEE float (3), channels,
        // rate, bytes per second, bytes per frame, 32 bits, no extension.
        ASSERT_EQ (bytes.size(), 58 + 4 * numChannels * numFrames);
        EXPECT_EQ (tagAt (bytes, 0), "RIFF");
        // The RIFF size counts everything after its own 8-byte header.
        EXPECT_EQ (readLE (bytes, 4, 4), bytes.size() - 8);
        EXPECT_EQ (tagAt (bytes, 8), "WAVE");
        EXPECT_EQ (tagAt (bytes, 12), "fmt ");

        // Each field paired with its expected value. For 44100 Hz stereo, bytes per second is
        // 44100 * 4 * 2 = 352800 and bytes per frame is 8.
        const std::pair<uint32_t, uint32_t> formatFields[] = {
            { readLE (bytes, 16, 4), 18 },
            { readLE (bytes, 20, 2), 3 },
            { readLE (bytes, 22, 2), numChannels },
            { readLE (bytes, 24, 4), c.rate },
            { readLE (bytes, 28, 4), c.rate * 4 * numChannels },
            { readLE (bytes, 32, 2), 4 * numChannels },
            { readLE (bytes, 34, 2), 32 },
            { readLE (bytes, 36, 2), 0 },
        };

        for (const auto& [written, expected] : formatFields)
            EXPECT_EQ (written, expected);

        // The 12-byte RIFF header plus the 8-byte fmt header and its 18 bytes end at 38, where
        // "fact" starts. fact takes 12 bytes, so "data" starts at 50 and the samples at 58.
        EXPECT_EQ (tagAt (bytes, 38), "fact");
        EXPECT_EQ (readLE (bytes, 42, 4), 4u);
        // The fact chunk holds the number of frames, not the number of samples.
        EXPECT_EQ (readLE (bytes, 46, 4), numFrames);
        EXPECT_EQ (tagAt (bytes, 50), "data");
        EXPECT_EQ (readLE (bytes, 54, 4), 4 * numChannels * numFrames);

        // The samples, frame by frame, exactly as rendered.
        for (uint32_t frame = 0; frame < numFrames; ++frame)
            for (uint32_t channel = 0; channel < numChannels; ++channel)
            {
                float sample = 0.0f;
                // Samples are interleaved: in stereo, frame 1 of channel 0 lies at 58 + 4 * 2 =
                // 66.
                std::memcpy (&sample, bytes.data() + 58 + 4 * (frame * numChannels + channel), sizeof (float));
                // Exact equality, because each float must be stored bit for bit.
                EXPECT_EQ (sample, c.channels[channel][frame]) << "frame " << frame << ", channel " << channel;
            }
    }

    // Writing into a folder that does not exist must return false.
    EXPECT_FALSE (writeWavFile (std::string (std::getenv ("HOME")) + "/no such folder/render.wav", cases[0].channels, 44100));
}
} // namespace
