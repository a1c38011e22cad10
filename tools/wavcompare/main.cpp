// tessaron-wav-compare: compares two 32-bit float WAV files sample by sample,
// as tessaron-host writes them, and fails when they differ in shape or when
// any sample differs by more than the tolerance. Used to check that two
// builds of the plug-in render the same audio.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// One file's format and samples; interleaved holds frames one after another, channel by channel
// within each frame, as stored in the data chunk.
struct FloatWav
{
    int numChannels = 0;
    uint32_t sampleRate = 0;
    std::vector<float> interleaved;
};

// Little-endian read of up to four bytes within the buffer: bytes 10 27 at offset with numBytes 2
// give 0x2710, that is 10000.
uint32_t readLE (const std::vector<char>& bytes, size_t offset, int numBytes)
{
    if (offset + static_cast<size_t> (numBytes) > bytes.size())
        throw std::runtime_error ("truncated file");

    uint32_t value = 0;

    for (int i = numBytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char> (bytes[offset + static_cast<size_t> (i)]);

    return value;
}

// Reads the "fmt " and "data" chunks of a RIFF WAVE file of IEEE floats.
FloatWav readFloatWav (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);

    if (! in)
        throw std::runtime_error ("cannot read '" + path + "'");

    const std::vector<char> bytes { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };

    // Only the two tags of the 12-byte header are checked; the chunk walk starts after them.
    if (bytes.size() < 12 || std::memcmp (bytes.data(), "RIFF", 4) != 0 || std::memcmp (bytes.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error ("'" + path + "' is not a WAV file");

    FloatWav wav;
    bool haveFormat = false;

    // Walks chunks by their 8-byte headers and skips ones it does not use, such as "fact"; a tail
    // shorter than 8 bytes ends the walk.
    for (size_t offset = 12; offset + 8 <= bytes.size();)
    {
        const std::string id (bytes.data() + offset, 4);
        const auto size = readLE (bytes, offset + 4, 4);
        const auto body = offset + 8;

        if (body + size > bytes.size())
            throw std::runtime_error ("'" + path + "' has a truncated " + id + " chunk");

        if (id == "fmt ")
        {
            // Requires format tag 3 and 32 bits per sample; bits per sample sit 14 bytes into the
            // body, after tag, channels, rate, byte rate and block align.
            if (readLE (bytes, body, 2) != 3 || readLE (bytes, body + 14, 2) != 32)
                throw std::runtime_error ("'" + path + "' does not hold 32-bit float samples");

            wav.numChannels = static_cast<int> (readLE (bytes, body + 2, 2));
            wav.sampleRate = readLE (bytes, body + 4, 4);
            haveFormat = true;
        }
        else if (id == "data")
        {
            // size / 4 drops any leftover bytes; a later data chunk would replace these samples.
            wav.interleaved.resize (size / sizeof (float));
            // A raw byte copy, so the file's little-endian floats are taken in the machine's own
            // float layout.
            std::memcpy (wav.interleaved.data(), bytes.data() + body, wav.interleaved.size() * sizeof (float));
        }

        // RIFF pads odd-sized chunks to even length: a 5-byte chunk advances 8 + 5 + 1 = 14 bytes.
        offset = body + size + (size & 1);
    }

    // A missing data chunk gives zero samples; a missing format or zero channels fails, which also
    // keeps main's divisions by numChannels away from zero.
    if (! haveFormat || wav.numChannels <= 0)
        throw std::runtime_error ("'" + path + "' has no format chunk");

    return wav;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: tessaron-wav-compare A.wav B.wav TOLERANCE\n";
        return 2;
    }

    try
    {
        const auto a = readFloatWav (argv[1]);
        const auto b = readFloatWav (argv[2]);
        // std::stod throws on text that is not a number, which the catch turns into exit code 2.
        const auto tolerance = std::stod (argv[3]);

        // Shape differences end with 1 before any sample is compared.
        if (a.numChannels != b.numChannels || a.sampleRate != b.sampleRate || a.interleaved.size() != b.interleaved.size())
        {
            std::cout << "the files differ in channels, sample rate or length\n";
            return 1;
        }

        // largest is the worst difference so far and where its interleaved index; peak is the
        // largest magnitude in file A only.
        double largest = 0.0, peak = 0.0;
        size_t where = 0;

        for (size_t i = 0; i < a.interleaved.size(); ++i)
        {
            const double difference = std::abs (static_cast<double> (a.interleaved[i]) - b.interleaved[i]);

            // A not-a-number on either side never counts as close.
            if (! (difference <= largest))
            {
                // Stored as infinity so the tolerance check fails; a later NaN still moves where,
                // a later finite difference does not.
                largest = std::isnan (difference) ? INFINITY : difference;
                where = i;
            }

            peak = std::max (peak, static_cast<double> (std::abs (a.interleaved[i])));
        }

        // where / numChannels and where % numChannels give frame and channel: with 2 channels,
        // index 7 is frame 3, channel 1.
        const auto frames = a.interleaved.size() / static_cast<size_t> (a.numChannels);
        std::cout << frames << " frames, " << a.numChannels << " channels, peak " << peak << ", largest difference "
                  << largest << " (frame " << where / static_cast<size_t> (a.numChannels) << ", channel "
                  << where % static_cast<size_t> (a.numChannels) << ")\n";

        // 0 only when the worst difference is within the tolerance; a NaN anywhere fails every
        // finite tolerance.
        return largest <= tolerance ? 0 : 1;
    }
    catch (const std::exception& error)
    {
        // Read and parse errors give 2, kept apart from 1 for files that truly differ.
        std::cerr << "tessaron-wav-compare: " << error.what() << "\n";
        return 2;
    }
}
