#pragma once

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// A VST 2.x host for one plug-in library: loads it with the system's loader
// (dlopen, or LoadLibrary on Windows), creates the effect through
// VSTPluginMain and drives it through its dispatcher, as a digital audio
// workstation would.
class VstHost
{
public:
    struct Error : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };

    struct MidiEvent
    {
        int64_t samplePosition;
        unsigned char bytes[3];
    };

    // Loads the library and opens the plug-in. Throws Error with a message
    // that says what went wrong.
    explicit VstHost (const std::string& libraryPath);
    ~VstHost();

    VstHost (const VstHost&) = delete;
    VstHost& operator= (const VstHost&) = delete;

    // Sample rate, block size and resume, in the order hosts use.
    void start (double sampleRate, int blockSize);
    void stop();

    // Closes the plug-in now (effClose, after stop when it runs), whatever
    // is still open, as some hosts do when they quit with the editor open.
    // Later calls into the plug-in do nothing; the library stays loaded
    // until this host goes.
    void close();
    bool isClosed() const { return plugin == nullptr; }

    // Closes the plug-in and unloads its library now, as a host does that
    // takes a plug-in out while it goes on.
    void unload();

    // From now on renders in blocks of this length without telling the
    // plug-in, as some hosts do.
    void sendBlocksUnannounced (int numSamples) { blockSize = numSamples; }

    AEffect& effect() const { return *plugin; }
    intptr_t dispatch (int opcode, int index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f) const;

    std::string effectName() const;
    std::string vendorString() const;
    std::string productString() const;
    int vendorVersion() const;
    int category() const;
    int canDo (const std::string& what) const;

    std::string parameterName (int index) const;
    std::string parameterLabel (int index) const;
    std::string parameterDisplay (int index) const;
    float getParameter (int index) const;
    void setParameter (int index, float value);

    std::vector<uint8_t> getChunk() const;
    void setChunk (const std::vector<uint8_t>& chunk);

    // Renders numSamples samples in blocks of the current block size, sending
    // each MIDI event (positions counted from the start of this call) with the
    // block that holds its position. Returns every output channel. Rendering
    // 0 samples makes one process call of 0 samples with all the events.
    std::vector<std::vector<float>> render (int64_t numSamples, std::vector<MidiEvent> events);

    int numOutputs() const { return plugin->numOutputs; }
    double currentSampleRate() const { return sampleRate; }

    // What the plug-in told the host about parameter changes (from any of its
    // threads: the editor's changes arrive from its message thread).
    std::atomic<int> automateCount { 0 };
    std::atomic<int> beginEditCount { 0 };
    std::atomic<int> endEditCount { 0 };

    // Called with each audioMasterAutomate (index and value) on the thread
    // that sends it, inside the plug-in's call, before the host answers; set
    // it while the plug-in runs no thread that sends one.
    std::function<void (int, float)> onAutomate;

    // Called when the plug-in asks for a new editor window size
    // (audioMasterSizeWindow, width and height); the host answers "sizeWindow"
    // to canDo while it is set.
    std::function<void (int, int)> onSizeWindow;

private:
    static intptr_t VSTCALLBACK hostCallback (AEffect*, int opcode, int index, intptr_t value, void* ptr, float opt);
    std::string readString (int opcode, int index) const;
    void processBlock (const std::vector<MidiEvent>& blockEvents, int numSamples, std::vector<std::vector<float>>& out, int64_t offset);

    void* library = nullptr;
    AEffect* plugin = nullptr;
    double sampleRate = 44100.0;
    int blockSize = 512;
    bool running = false;
    int64_t samplePosition = 0;
    static thread_local VstHost* current;

    friend struct TimeInfoAccess;
};
