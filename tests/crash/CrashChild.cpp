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
//   two-copies-segv A B ORDER
//                        installs the handler of host-siginfo-segv, loads
//                        the plug-in libraries at the paths A and B (two
//                        copies of one library) and opens the plug-in in each,
//                        then closes and unloads them in the ORDER given
//                        ("first-first": A then B; "last-first": B then A;
//                        "first-only": A, and B stays loaded), then writes to
//                        memory mapped without access; exit codes as for
//                        unloaded-segv
//   foreign-thread-abort aborts on a thread that runs none of the program's
//                        code: the C library's abort is its start routine
//   handled-then-segv    installs a handler for invalid memory access that
//                        takes care of writes to pages of its own, as a
//                        garbage collector does (it makes the page writable and
//                        returns), and ends the program with exit code 47 for
//                        any other; two threads write to two such pages at
//                        once, then the program writes to memory mapped
//                        without access
//   unhandled-return-segv installs a handler for invalid memory access that
//                        returns without taking care of the fault, so that the
//                        write faults again at once; after 200 rounds it ends
//                        the program with exit code 48
//   returning-abort      installs an abort handler that returns, then aborts:
//                        the C library then ends the program by the signal
//   resolved-read-then-null-write
//                        installs a handler for invalid memory access that
//                        takes care of one read through a null pointer, as a
//                        compiler of the host's own does (it points the read
//                        at memory of its own and returns), and ends the
//                        program with exit code 50 for any other; then reads
//                        through a null pointer, and writes through one
//                        elsewhere (x86-64 and AArch64 only; 51 elsewhere)
//   limited-shorten      makes the log's shortening fail half-way (a limit
//                        on the size of files written, far below the part of
//                        the log that is kept), opens the log as the menu's
//                        entry does and ends with exit code 0
//   jumping-host-segv    installs a handler for invalid memory access that
//                        jumps back out of the fault (siglongjmp), as hosts do
//                        that survive a crash; writes to memory mapped without
//                        access twice, and then ends with exit code 49
// The crash-log tests run it and read the log it leaves behind.
#include "VstHost.h"
#include "engine/platform/CrashLog.h"
#include "engine/processor/TessaronAudioProcessor.h"

#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <csetjmp>
#include <csignal>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>

namespace
{
size_t pageSize()
{
    return (size_t) sysconf (_SC_PAGESIZE);
}

void* mapInaccessiblePage()
{
    auto* page = mmap (nullptr, pageSize(), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);

    if (page == MAP_FAILED)
        std::exit (4);

    return page;
}

void writeToInaccessibleMemory()
{
    *static_cast<volatile int*> (mapInaccessiblePage()) = 1;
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

// The pages whose faults the host takes care of, one for each of two
// threads, and whether each thread's fault is in the host's handler.
void* handledPages[2] = {};
std::atomic<bool> inHandler[2] {};

void pause (long milliseconds)
{
    const timespec duration { 0, milliseconds * 1000 * 1000 };
    nanosleep (&duration, nullptr);
}

// The first thread's fault waits in the handler (at most two seconds) until
// the second thread's has come in as well, so that both are handled at once.
void hostHandlingSegvHandler (int, siginfo_t* info, void*)
{
    for (int i = 0; i < 2; ++i)
    {
        if (info->si_addr != handledPages[i])
            continue;

        inHandler[i] = true;

        for (int tick = 0; i == 0 && ! inHandler[1] && tick < 200; ++tick)
            pause (10);

        mprotect (handledPages[i], pageSize(), PROT_READ | PROT_WRITE);
        return;
    }

    _exit (47);
}

std::atomic<int> faultRounds { 0 };

void hostReturningSegvHandler (int, siginfo_t*, void*)
{
    if (++faultRounds >= 200)
        _exit (48);
}

void hostReturningAbortHandler (int) {}

// The null pointer read: its address is in a register that the host's
// handler can point elsewhere, as a compiler that places such reads itself
// does.
int readable = 0;
std::atomic<bool> resolvingTheRead { false };
int* volatile nullPointer = nullptr;

#if defined(__x86_64__) || defined(__aarch64__)
#define TESSARON_CAN_RESOLVE_A_READ 1

__attribute__ ((noinline)) int readThroughNullPointer()
{
    int value = 0;
    resolvingTheRead = true;
#if defined(__x86_64__)
    asm volatile ("movl (%%rdx), %0" : "=r"(value) : "d"(nullPointer) : "memory");
#else
    register int* address asm ("x1") = nullPointer;
    asm volatile ("ldr %w0, [%1]" : "=r"(value) : "r"(address) : "memory");
#endif
    resolvingTheRead = false;
    return value;
}

// In assembly as well, so that the undefined-behaviour sanitizer lets it
// reach the processor.
__attribute__ ((noinline)) void writeThroughNullPointer (int value)
{
#if defined(__x86_64__)
    asm volatile ("movl %1, (%0)" : : "r"(nullPointer), "r"(value) : "memory");
#else
    asm volatile ("str %w1, [%0]" : : "r"(nullPointer), "r"(value) : "memory");
#endif
}

void hostResolvingSegvHandler (int, siginfo_t*, void* context)
{
    auto& machine = static_cast<ucontext_t*> (context)->uc_mcontext;
#if defined(__x86_64__)
    auto& address = machine.gregs[REG_RDX];
#else
    auto& address = machine.regs[1];
#endif

    if (! resolvingTheRead || address != 0)
        _exit (50);

    address = reinterpret_cast<std::remove_reference_t<decltype (address)>> (&readable);
}
#else
#define TESSARON_CAN_RESOLVE_A_READ 0
#endif

int readThenWriteThroughNullPointers()
{
#if TESSARON_CAN_RESOLVE_A_READ
    readable = readThroughNullPointer() + 1;
    writeThroughNullPointer (readable);
    return 3;
#else
    return 51;
#endif
}

sigjmp_buf recoveryPoint;

void hostJumpingSegvHandler (int, siginfo_t*, void*)
{
    siglongjmp (recoveryPoint, 1);
}

// Each fault ends in the host's handler, which jumps back to here.
int recoverTwice()
{
    for (int round = 0; round < 2; ++round)
        if (sigsetjmp (recoveryPoint, 1) == 0)
            writeToInaccessibleMemory();

    return 49;
}

void writeToHandledPage (int index)
{
    if (index == 1)
        while (! inHandler[0])
            pause (1);

    *static_cast<volatile int*> (handledPages[index]) = 1;
}

// Two threads meet faults that the host takes care of, at the same time;
// then the program crashes for real.
void handleFaultsThenCrash()
{
    handledPages[0] = mapInaccessiblePage();
    handledPages[1] = mapInaccessiblePage();
    std::thread first (writeToHandledPage, 0);
    std::thread second (writeToHandledPage, 1);
    first.join();
    second.join();
    writeToInaccessibleMemory();
}

// A thread whose start routine is the C library's abort: none of the
// program's own code is on its stack. (A function that takes no argument may
// be called with one on this platform.)
void abortOnAForeignThread()
{
    pthread_t thread {};
    const auto startRoutine = reinterpret_cast<void* (*) (void*)> (reinterpret_cast<void (*)()> (&std::abort));

    if (pthread_create (&thread, nullptr, startRoutine, nullptr) == 0)
        pthread_join (thread, nullptr);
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
    else if (how == "host-siginfo-segv" || how == "unloaded-segv" || how == "two-copies-segv")
    {
        action.sa_sigaction = hostSegvHandler;
        action.sa_flags = SA_SIGINFO;
        sigaction (SIGSEGV, &action, nullptr);
    }
    else if (how == "handled-then-segv" || how == "unhandled-return-segv" || how == "jumping-host-segv")
    {
        action.sa_sigaction = how == "handled-then-segv"       ? hostHandlingSegvHandler
                              : how == "unhandled-return-segv" ? hostReturningSegvHandler
                                                               : hostJumpingSegvHandler;
        action.sa_flags = SA_SIGINFO;
        sigaction (SIGSEGV, &action, nullptr);
    }
#if TESSARON_CAN_RESOLVE_A_READ
    else if (how == "resolved-read-then-null-write")
    {
        action.sa_sigaction = hostResolvingSegvHandler;
        action.sa_flags = SA_SIGINFO;
        sigaction (SIGSEGV, &action, nullptr);
    }
#endif
    else if (how == "returning-abort")
    {
        action.sa_handler = hostReturningAbortHandler;
        sigaction (SIGABRT, &action, nullptr);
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

// Crashes once the host's handler is the installed one again.
int crashIntoTheHostsHandler()
{
    struct sigaction current = {};
    sigaction (SIGSEGV, nullptr, &current);

    if ((current.sa_flags & SA_SIGINFO) == 0 || current.sa_sigaction != hostSegvHandler)
        return 46;

    writeToInaccessibleMemory();
    return 3;
}

// Loads, opens, closes and unloads the plug-in as a host does.
int openAndUnloadThePlugin (const char* libraryPath)
{
    {
        VstHost host (libraryPath);
    }

    return crashIntoTheHostsHandler();
}

// Two copies of the library, both loaded and opened, then closed and
// unloaded in the given order; "first-only" leaves the second one loaded and
// crashes with it.
int openTwoCopiesAndUnload (const char* first, const char* second, const juce::String& order)
{
    std::optional<VstHost> copies[2];
    copies[0].emplace (first);
    copies[1].emplace (second);

    if (order == "first-first" || order == "first-only")
        copies[0].reset();

    if (order == "first-only")
    {
        writeToInaccessibleMemory();
        return 3;
    }

    copies[1].reset();
    copies[0].reset();
    return crashIntoTheHostsHandler();
}

// The log's kept part is 128 KB: a file may grow to 64 KB at most. Going
// over the limit makes the write fail (SIGXFSZ, ignored, would end the
// process).
int shortenTheLogUnderAFileSizeLimit()
{
    signal (SIGXFSZ, SIG_IGN);
    const rlimit limit { 64 * 1024, 64 * 1024 };
    setrlimit (RLIMIT_FSIZE, &limit);
    getCrashLogFile();
    return 0;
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

    if (how == "two-copies-segv")
        return argc > 4 ? openTwoCopiesAndUnload (argv[2], argv[3], argv[4]) : 2;

    if (how == "limited-shorten")
        return shortenTheLogUnderAFileSizeLimit();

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
    else if (how == "foreign-thread-abort")
        abortOnAForeignThread();
    else if (how == "handled-then-segv")
        handleFaultsThenCrash();
    else if (how == "unhandled-return-segv")
        writeToInaccessibleMemory();
    else if (how == "returning-abort")
        std::abort();
    else if (how == "jumping-host-segv")
        return recoverTwice();
    else if (how == "resolved-read-then-null-write")
        return readThenWriteThroughNullPointers();

    // Only an unknown argument gets here.
    return 3;
}
