/*
 * Drives the host's render on its own thread, one 512-sample block per block length of real time;
 * the destructor clears keepRunning and joins, so it waits for the current block to finish.
 */
#include "AudioThread.h"

#include <chrono>

AudioThread::AudioThread (VstHost& hostToUse, std::vector<int> parameters)
    : host (hostToUse), automatedParameters (std::move (parameters)), thread ([this] { run(); })
{
}

AudioThread::~AudioThread()
{
    keepRunning = false;
    thread.join();
}

void AudioThread::run()
{
    constexpr int blockSize = 512;
    const auto blockLength = std::chrono::duration<double> (blockSize / host.currentSampleRate());
    auto nextBlock = std::chrono::steady_clock::now();

    while (keepRunning)
    {
        const auto count = blocks.load();

        // Values step by 1/99 and wrap: at block 150, parameter index 2 gets (150 + 2) % 100 / 99
        // = 52/99.
        for (size_t i = 0; i < automatedParameters.size(); ++i)
            host.setParameter (automatedParameters[i], static_cast<float> ((count + static_cast<long> (i)) % 100) / 99.0f);

        host.render (blockSize, {});
        ++blocks;

        nextBlock += std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockLength);
        std::this_thread::sleep_until (nextBlock);
    }
}
