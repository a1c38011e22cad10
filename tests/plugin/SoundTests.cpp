// Notes sent through the VST 2.x interface come back as sound.

#include "StartedPlugin.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
VstHost::MidiEvent noteOn (int64_t position, int note)
{
    return { position, { 0x90, static_cast<unsigned char> (note), 100 } };
}

float peak (const std::vector<float>& channel, size_t start, size_t end)
{
    float loudest = 0.0f;

    for (size_t i = start; i < std::min (end, channel.size()); ++i)
        loudest = std::max (loudest, std::abs (channel[i]));

    return loudest;
}

using PluginSound = StartedPlugin;

TEST_F (PluginSound, NotesOfEveryPartSoundOnTheMainOutput)
{
    for (int part = 0; part < 12; ++part)
    {
        const auto out = host->render (8192, { noteOn (1000, 60 + part) });
        ASSERT_EQ (out.size(), 32u);

        EXPECT_EQ (peak (out[0], 0, 1000), 0.0f) << "part " << part;
        EXPECT_GT (peak (out[0], 1000, 8192), 0.05f) << "part " << part;
        EXPECT_GT (peak (out[1], 1000, 8192), 0.05f) << "part " << part;

        for (size_t channel = 2; channel < out.size(); ++channel)
            EXPECT_EQ (peak (out[channel], 0, 8192), 0.0f) << "part " << part << ", channel " << channel;

        host->render (44100, {}); // let the note end
    }
}

// The output mode travels in the state chunk, as "multiOutState" 0 or 1; the
// one-character change keeps the chunk's length.
void switchToMultiOutput (VstHost& host)
{
    auto chunk = host.getChunk();
    const std::string off = "multiOutState=\"0\"";
    auto text = std::string (chunk.begin(), chunk.end());
    const auto where = text.find (off);
    ASSERT_NE (where, std::string::npos);
    chunk[where + off.size() - 2] = '1';
    host.setChunk (chunk);
}

TEST_F (PluginSound, InMultiOutputModeEachPartSoundsOnItsOwnPair)
{
    switchToMultiOutput (*host);

    for (int part = 0; part < 12; ++part)
    {
        const auto out = host->render (8192, { noteOn (1000, 60 + part) });
        ASSERT_EQ (out.size(), 32u);

        for (size_t channel = 0; channel < out.size(); ++channel)
        {
            const bool ownPair = channel / 2 == static_cast<size_t> (part);

            if (ownPair)
                EXPECT_GT (peak (out[channel], 1000, 8192), 0.05f) << "part " << part << ", channel " << channel;
            else
                EXPECT_EQ (peak (out[channel], 0, 8192), 0.0f) << "part " << part << ", channel " << channel;
        }

        host->render (44100, {}); // let the note end
    }
}

TEST_F (PluginSound, NoteEndsWithItsEnvelopeNotWithNoteOff)
{
    // Default release 200 ms: a note is over after about 210 ms at 44.1 kHz,
    // whatever the note-off says.
    const VstHost::MidiEvent noteOff { 600, { 0x80, 60, 0 } };
    const auto out = host->render (22050, { noteOn (0, 60), noteOff });

    EXPECT_GT (peak (out[0], 700, 5000), 0.05f);
    EXPECT_EQ (peak (out[0], 10000, 22050), 0.0f);
}

TEST_F (PluginSound, HostBlocksLongerThanAnnouncedAreFilled)
{
    // The host announced 512 samples and sends 4096 at a time.
    host->sendBlocksUnannounced (4096);
    const auto out = host->render (3 * 4096, { noteOn (0, 62), noteOn (4000, 67), noteOn (9000, 70) });

    // Every stretch of the long blocks carries sound, none is left silent.
    for (size_t start = 0; start < out[0].size(); start += 512)
        EXPECT_GT (peak (out[0], start, start + 512), 0.01f) << "samples from " << start;
}

// A note that comes with a block of no samples sounds from the next block.
TEST_F (PluginSound, NoteOfAnEmptyBlockSoundsInTheNext)
{
    const auto empty = host->render (0, { noteOn (0, 64) });
    ASSERT_EQ (empty[0].size(), 0u);

    const auto out = host->render (4096, {});
    EXPECT_GT (peak (out[0], 0, 4096), 0.05f);
}

} // namespace
