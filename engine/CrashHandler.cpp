#include "engine/CrashHandler.h"

#include "engine/CrashLog.h"

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS

void installCrashHandler()
{
    juce::SystemStats::setApplicationCrashHandler (writeCrashLog);
}

#else

#include <atomic>
#include <csignal>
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

void handleCrashSignal (int signalNumber, siginfo_t* info, void* context)
{
    writeCrashLog (reinterpret_cast<void*> ((juce::pointer_sized_int) signalNumber));
    handOn (signalNumber, info, context);
}

bool isOurHandler (const struct sigaction& action)
{
    return (action.sa_flags & SA_SIGINFO) != 0 && action.sa_sigaction == handleCrashSignal;
}
} // namespace

void installCrashHandler()
{
    static std::mutex installing;
    const std::lock_guard<std::mutex> lock (installing);

    for (int i = 0; i < numCrashSignals; ++i)
    {
        struct sigaction current = {};

        if (sigaction (crashSignals[i], nullptr, &current) != 0 || isOurHandler (current))
            continue;

        previousActions[i] = current;

        struct sigaction ours = {};
        ours.sa_sigaction = handleCrashSignal;
        ours.sa_flags = SA_SIGINFO;
        sigemptyset (&ours.sa_mask);
        sigaction (crashSignals[i], &ours, nullptr);
    }
}

#endif
