#include "engine/platform/CrashHandler.h"

#include "engine/platform/CrashLog.h"

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <mutex>

namespace
{
// As the framework's filter: the log is written, then the process ends.
LONG WINAPI writeLogAndEnd (LPEXCEPTION_POINTERS exception)
{
    writeCrashLog (exception);
    return EXCEPTION_EXECUTE_HANDLER;
}

std::mutex installationLock;
int numInstallations = 0;
LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;
} // namespace

void installCrashHandler()
{
    const std::lock_guard<std::mutex> lock (installationLock);
    ++numInstallations;

    const auto replaced = SetUnhandledExceptionFilter (writeLogAndEnd);

    if (replaced != writeLogAndEnd)
        previousFilter = replaced;
}

void uninstallCrashHandler()
{
    const std::lock_guard<std::mutex> lock (installationLock);

    if (numInstallations == 0 || --numInstallations > 0)
        return;

    // A filter that the host put in since ours stays.
    const auto replaced = SetUnhandledExceptionFilter (previousFilter);

    if (replaced != writeLogAndEnd)
        SetUnhandledExceptionFilter (replaced);
}

#else

#include <atomic>
#include <csignal>
#include <cstddef>
#include <mutex>
#include <pthread.h>

namespace
{
constexpr int crashSignals[] = { SIGFPE, SIGILL, SIGSEGV, SIGBUS, SIGABRT, SIGSYS };
constexpr int numCrashSignals = (int) (sizeof (crashSignals) / sizeof (crashSignals[0]));

// The handler of each crash signal that was in place before ours; written
// before ours is installed, read by our handler.
struct sigaction previousActions[numCrashSignals];

// Set while a signal is being handed on: should the handler it is handed to
// lead back here (a host handler that in turn hands on to ours), the signal
// takes the default action instead of going round.
std::atomic<bool> handingOn { false };

int indexOfCrashSignal (int signalNumber)
{
    for (int i = 0; i < numCrashSignals; ++i)
        if (crashSignals[i] == signalNumber)
            return i;

    return -1;
}

void restoreDefaultAction (int signalNumber)
{
    struct sigaction defaultAction = {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset (&defaultAction.sa_mask);
    sigaction (signalNumber, &defaultAction, nullptr);
}

// Ends the process by the signal, as if no handler had been installed: the
// exit status names the signal, and the system dumps core where it is set to.
void takeDefaultAction (int signalNumber)
{
    restoreDefaultAction (signalNumber);

    // The signal is blocked while its handler runs; once unblocked, the raised
    // signal is delivered at once.
    sigset_t signalOnly;
    sigemptyset (&signalOnly);
    sigaddset (&signalOnly, signalNumber);
    pthread_sigmask (SIG_UNBLOCK, &signalOnly, nullptr);
    raise (signalNumber);
}

// A previous handler that is a function is called as the system would call
// it; should it return, so does ours (for a fault, the faulting instruction
// runs again). A previous default or ignoring action gives the default action:
// a crash is never ignored.
void handOn (int signalNumber, siginfo_t* info, void* context)
{
    const auto index = indexOfCrashSignal (signalNumber);

    if (index < 0 || handingOn.exchange (true))
    {
        takeDefaultAction (signalNumber);
        return;
    }

    const auto previous = previousActions[index];

    if (((unsigned int) previous.sa_flags & SA_RESETHAND) != 0)
        restoreDefaultAction (signalNumber);

    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr)
        previous.sa_sigaction (signalNumber, info, context);
    else if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN)
        previous.sa_handler (signalNumber);
    else
        takeDefaultAction (signalNumber);

    handingOn = false;
}

// Writing the log (file output, the backtrace, the framework's strings) takes
// far more stack than handing the signal on: about 16 KB, signal frame
// included. On the host's alternate signal stack, which may be small, the log
// is written only when there is room for it three times over; the signal is
// handed on in any case.
constexpr std::ptrdiff_t stackNeededForTheLog = 48 * 1024;

bool hasRoomForTheLog()
{
    stack_t alternateStack {};

    if (sigaltstack (nullptr, &alternateStack) != 0 || (alternateStack.ss_flags & SS_ONSTACK) == 0)
        return true; // on the thread's own stack

    // Stacks grow downwards: the room left is what lies below this frame.
    const char here = 0;
    return &here - static_cast<const char*> (alternateStack.ss_sp) >= stackNeededForTheLog;
}

void handleCrashSignal (int signalNumber, siginfo_t* info, void* context)
{
    if (hasRoomForTheLog())
        writeCrashLog (reinterpret_cast<void*> ((juce::pointer_sized_int) signalNumber));

    handOn (signalNumber, info, context);
}

bool isOurHandler (const struct sigaction& action)
{
    return (action.sa_flags & SA_SIGINFO) != 0 && action.sa_sigaction == handleCrashSignal;
}

// Installations are counted, one for each processor: the last one to go puts
// the previous handlers back.
std::mutex installationLock;
int numInstallations = 0;
} // namespace

void installCrashHandler()
{
    const std::lock_guard<std::mutex> lock (installationLock);
    ++numInstallations;

    for (int i = 0; i < numCrashSignals; ++i)
    {
        struct sigaction current = {};

        if (sigaction (crashSignals[i], nullptr, &current) != 0 || isOurHandler (current))
            continue;

        previousActions[i] = current;

        // SA_ONSTACK: on a thread that has an alternate signal stack (as hosts
        // set up to survive a stack overflow), the handler runs there.
        struct sigaction ours = {};
        ours.sa_sigaction = handleCrashSignal;
        ours.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset (&ours.sa_mask);
        sigaction (crashSignals[i], &ours, nullptr);
    }
}

void uninstallCrashHandler()
{
    const std::lock_guard<std::mutex> lock (installationLock);

    if (numInstallations == 0 || --numInstallations > 0)
        return;

    // A handler that the host put in since ours stays.
    for (int i = 0; i < numCrashSignals; ++i)
    {
        struct sigaction current = {};

        if (sigaction (crashSignals[i], nullptr, &current) == 0 && isOurHandler (current))
            sigaction (crashSignals[i], &previousActions[i], nullptr);
    }
}

#endif
