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
//   altstack-overflow    gives its thread an alternate signal stack and a
//                        handler for invalid memory access that runs there
//                        (as hosts do to survive a stack overflow), then
//                        overflows its stack; that handler ends the program
//                        with exit code 44
//   small-altstack-abort the same for abort, with an alternate stack far too
//                        small to write the log on, and an abort; exit code 42
//   unloaded-segv PATH   installs the handler of host-siginfo-segv, loads the
//                        plug-in library at PATH, opens and closes the plug-in
//                        and unloads the library, then writes to memory mapped
//                        without access; exit code 43 from the host's handler,
//                        or 46 when the host's handler is not the installed
//                        one by then
// The crash-log tests run it and read the log it leaves behind.
#include "VstHost.h"
#include "engine/processor/TessaronAudioProcessor.h"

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

// Run on the alternate stack: a handler that checks where it runs.
void hostStackOverflowHandler (int signalNumber, siginfo_t*, void*)
{
    stack_t stack {};
    const bool onAlternateStack = sigaltstack (nullptr, &stack) == 0 && (stack.ss_flags & SS_ONSTACK) != 0;
    _exit (signalNumber == SIGSEGV && onAlternateStack ? 44 : 7);
}

void hostAbortOnAlternateStackHandler (int signalNumber)
{
    stack_t stack {};
    const bool onAlternateStack = sigaltstack (nullptr, &stack) == 0 && (stack.ss_flags & SS_ONSTACK) != 0;
    _exit (signalNumber == SIGABRT && onAlternateStack ? 42 : 8);
}

// An alternate signal stack for the calling thread, kept for the process.
void giveAlternateStack (size_t size)
{
    stack_t stack {};
    stack.ss_sp = std::malloc (size);
    stack.ss_size = size;

    if (stack.ss_sp == nullptr || sigaltstack (&stack, nullptr) != 0)
        std::exit (9);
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
    else if (how == "host-siginfo-segv" || how == "unloaded-segv")
    {
        action.sa_sigaction = hostSegvHandler;
        action.sa_flags = SA_SIGINFO;
        sigaction (SIGSEGV, &action, nullptr);
    }
    else if (how == "altstack-overflow")
    {
        giveAlternateStack (1 << 20);
        action.sa_sigaction = hostStackOverflowHandler;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigaction (SIGSEGV, &action, nullptr);
    }
    else if (how == "small-altstack-abort")
    {
        giveAlternateStack (16 * 1024);
        action.sa_handler = hostAbortOnAlternateStackHandler;
        action.sa_flags = SA_ONSTACK;
        sigaction (SIGABRT, &action, nullptr);
    }
}

// Recurses until the stack is used up; the volatile array keeps each frame.
volatile bool keepRecursing = true;

int overflowTheStack (int depth)
{
    volatile char frame[1024];
    frame[0] = (char) depth;
    return keepRecursing ? overflowTheStack (depth + 1) + frame[0] : 0;
}

// Loads, opens, closes and unloads the plug-in as a host does; afterwards
// the host's handler must be the installed one again.
int openAndUnloadThePlugin (const char* libraryPath)
{
    {
        VstHost host (libraryPath);
    }

    struct sigaction current = {};
    sigaction (SIGSEGV, nullptr, &current);

    if ((current.sa_flags & SA_SIGINFO) == 0 || current.sa_sigaction != hostSegvHandler)
        return 46;

    writeToInaccessibleMemory();
    return 3;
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

    if (how == "unloaded-segv")
        return argc > 2 ? openAndUnloadThePlugin (argv[2]) : 2;

    juce::ScopedJuceInitialiser_GUI juce;
    TessaronAudioProcessor processor;
    std::unique_ptr<TessaronAudioProcessor> second;

    if (how == "two-abort")
        second = std::make_unique<TessaronAudioProcessor>();

    if (how == "segv" || how == "host-siginfo-segv")
        writeToInaccessibleMemory();
    else if (how == "abort" || how == "two-abort" || how == "host-abort" || how == "small-altstack-abort")
        std::abort();
    else if (how == "altstack-overflow")
        return overflowTheStack (0);
    else if (how == "thread-segv")
        std::thread (writeToInaccessibleMemory).join();

    // Only an unknown argument gets here.
    return 3;
}
