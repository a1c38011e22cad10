#pragma once

#include "VstHost.h"

#include <atomic>
#include <thread>
#include <vector>

// Processes audio on a thread of its own for as long as it lives, paced to
// real time, as a host's audio thread does while the user works in the
// editor. It can also automate parameters: before each block, every listed
// parameter is set to a new value.
class AudioThread
{
public:
    explicit AudioThread (VstHost& host, std::vector<int> automatedParameters = {});
    ~AudioThread();

    AudioThread (const AudioThread&) = delete;
    AudioThread& operator= (const AudioThread&) = delete;

    long blocksProcessed() const { return blocks.load(); }

private:
    void run();

    VstHost& host;
    std::vector<int> automatedParameters;
    std::atomic<bool> keepRunning { true };
    std::atomic<long> blocks { 0 };
    std::thread thread;
};
