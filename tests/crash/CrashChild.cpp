// A program that builds the instrument's processor, which installs the crash
// handler, and then crashes on purpose in the way its argument names:
//   segv                 writes to memory that is mapped without access
//   abort                calls std::abort
//   thread-segv          writes to such memory from a second thread
//   two-abort            builds a second processor first, then aborts
//   host-abort           installs a plain abort handler of its own before the
//                        processor is built (as a host does), then aborts;
//                        that handler ends the program with exit code 42
//   host-siginfo-segv    the same with a handler that takes the signal's
//                        information, for invalid memory access; exit code 43
// The crash-log tests run it and read the log it leaves behind.
#include "engine/TessaronAudioProcessor.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <thread>

namespace
{
void writeToInaccessibleMemory()
{
    const auto pageSize = (size_t) sysconf (_SC_PAGESIZE);
    auto* page = mmap (nullptr, pageSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);

    if (page == MAP_FAILED)
        std::exit (4);

    *static_cast<volatile int*> (page) = 1;
}

void hostAbortHandler (int signalNumber)
{
    _exit (signalNumber == SIGABRT ? 42 : 5);
}

void hostSegvHandler (int signalNumber, siginfo_t* info, void*)
{
    _exit (signalNumber == SIGSEGV && info != nullptr && info->si_signo == SIGSEGV ? 43 : 6);
}

void installHostHandlers (const juce::String& how)
{
    struct sigaction action = {};
    sigemptyset (&action.sa_mask);

    if (how == "host-abort")
    {
        action.sa_handler = hostAbortHandler;
        sigaction (SIGABRT, &action, nullptr);
    }
    else if (how == "host-siginfo-segv")
    {
        action.sa_sigaction = hostSegvHandler;
        action.sa_flags = SA_SIGINFO;
        sigaction (SIGSEGV, &action, nullptr);
    }
}

// The crashes are on purpose: no core files in the test folders.
void disableCoreFiles()
{
    const rlimit none { 0, 0 };
    setrlimit (RLIMIT_CORE, &none);
}
} // namespace

int main (int argc, char** argv)
{
    const char* home = std::getenv ("HOME");
    const char* testHome = std::getenv ("TESSARON_TEST_HOME");

    if (home == nullptr || testHome == nullptr || std::strcmp (home, testHome) != 0)
    {
        std::cerr << "Refusing to run outside a temporary home folder\n";
        return 2;
    }

    disableCoreFiles();

    const juce::String how = argc > 1 ? argv[1] : "";
    installHostHandlers (how);

    juce::ScopedJuceInitialiser_GUI juce;
    TessaronAudioProcessor processor;
    std::unique_ptr<TessaronAudioProcessor> second;

    if (how == "two-abort")
        second = std::make_unique<TessaronAudioProcessor>();

    if (how == "segv" || how == "host-siginfo-segv")
        writeToInaccessibleMemory();
    else if (how == "abort" || how == "two-abort" || how == "host-abort")
        std::abort();
    else if (how == "thread-segv")
        std::thread (writeToInaccessibleMemory).join();

    // Only an unknown argument gets here.
    return 3;
}
