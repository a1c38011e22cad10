// Hosts make and close effects on threads of their own, several at once,
// while another effect's window may run the message loop on the host's
// thread: the built plug-in, loaded by our host, under every sanitizer (and
// above all ThreadSanitizer, which sees what these races leave unordered).

#include "VstHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <vector>

namespace
{
constexpr int numThreads = 4;

// Keeps the library loaded while the test's hosts come and go, as a host
// with another effect of it open does: no thread unloads it under another.
class LoadedLibrary
{
public:
    LoadedLibrary() : handle (dlopen (TESSARON_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedLibrary()
    {
        if (handle != nullptr)
            dlclose (handle);
    }

    LoadedLibrary (const LoadedLibrary&) = delete;
    LoadedLibrary& operator= (const LoadedLibrary&) = delete;

    bool isLoaded() const { return handle != nullptr; }

private:
    void* handle;
};

// Runs the function on numThreads threads at once and waits for them all.
template <typename Function>
void onEveryThread (Function function)
{
    std::vector<std::thread> threads;

    for (int thread = 0; thread < numThreads; ++thread)
        threads.emplace_back (function);

    for (auto& thread : threads)
        thread.join();
}

// The framework counts its users and picks its message thread when an effect
// is made, and takes its message manager's lock when one is closed: made on
// one thread while another closes one, each effect works as alone.
TEST (PluginEntryThreaded, EffectsAreMadeAndClosedOnSeveralThreadsAtOnce)
{
    const LoadedLibrary library;
    ASSERT_TRUE (library.isLoaded());
    std::atomic<int> working { 0 };

    onEveryThread ([&]
                   {
                       for (int round = 0; round < 3; ++round)
                       {
                           VstHost host (TESSARON_PLUGIN_PATH);
                           host.start (44100.0, 64);

                           if (host.render (64, {}).size() == (size_t) host.numOutputs())
                               ++working;
                       } });

    EXPECT_EQ (working.load(), numThreads * 3);
}

// Keeps the threads made from now on, the calling one's included, to one
// processor core.
class OneCore
{
public:
    OneCore()
    {
        pthread_getaffinity_np (pthread_self(), sizeof (before), &before);
        cpu_set_t one;
        CPU_ZERO (&one);
        CPU_SET (static_cast<size_t> (std::max (0, sched_getcpu())), &one);
        pthread_setaffinity_np (pthread_self(), sizeof (one), &one);
    }

    ~OneCore() { pthread_setaffinity_np (pthread_self(), sizeof (before), &before); }

    OneCore (const OneCore&) = delete;
    OneCore& operator= (const OneCore&) = delete;

private:
    cpu_set_t before {};
};

// One effect's message loop runs on the host's thread (effEditIdle, as while
// its window is open) while four threads make effects: the timers that the
// new effects start run on that thread from the start, and never find a
// parameter store that is still being filled. All share one core with four
// threads of other work, as on a busy machine, so that the making of an
// effect spans the first tick of the timers it starts.
TEST (PluginEntryThreaded, EffectsAreMadeWhileAnotherRunsTheMessageLoop)
{
    const LoadedLibrary library;
    ASSERT_TRUE (library.isLoaded());
    const OneCore oneCore;
    std::atomic<bool> busy { true };
    std::vector<std::thread> otherWork;

    for (int thread = 0; thread < 4; ++thread)
        otherWork.emplace_back ([&]
                                {
                                    while (busy.load (std::memory_order_relaxed))
                                        ; });

    VstHost shown (TESSARON_PLUGIN_PATH);
    const auto numParameters = shown.effect().numParams;
    std::mutex madeLock;
    std::vector<std::unique_ptr<VstHost>> made;
    std::atomic<int> threadsDone { 0 };

    std::thread makers ([&]
                        {
                            onEveryThread ([&]
                                           {
                                               for (int round = 0; round < 2; ++round)
                                               {
                                                   auto host = std::make_unique<VstHost> (TESSARON_PLUGIN_PATH);
                                                   const std::lock_guard<std::mutex> lock (madeLock);
                                                   made.push_back (std::move (host));
                                               }
                                           });
                            threadsDone = numThreads; });

    while (threadsDone < numThreads)
    {
        shown.dispatch (effEditIdle);
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    makers.join();
    busy = false;

    for (auto& thread : otherWork)
        thread.join();

    ASSERT_EQ (made.size(), (size_t) numThreads * 2);

    for (const auto& host : made)
        EXPECT_EQ (host->effect().numParams, numParameters);
}

} // namespace
