#include "engine/platform/CrashHandler.h"

#include "engine/platform/CrashLog.h"

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS

#include "vorn/core/WindowsHeaders.h"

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
#include <cstdint>
#include <execinfo.h>
#include <mutex>
#include <pthread.h>

namespace
{
constexpr int crashSignals[] = { SIGFPE, SIGILL, SIGSEGV, SIGBUS, SIGABRT, SIGSYS };
constexpr int numCrashSignals = (int) (sizeof (crashSignals) / sizeof (crashSignals[0]));

// The handler of each crash signal that was in place before ours; written
// before ours is installed, read by our handler.
struct sigaction previousActions[numCrashSignals];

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

// The threads that are handing a signal on just now, each with an address
// in the frame of our handler that hands it on. Should the handler it is
// handed to lead back to ours on the same thread (a host handler that in turn
// hands on to ours), our handler's new frame lies deeper on that stack, and
// the signal takes the default action instead of going round. A host handler
// that jumps out (siglongjmp) instead of returning leaves its thread marked;
// the thread's next signal then comes in no deeper, and the mark is taken
// over. Other threads hand their own signals on meanwhile: a host that takes
// care of faults itself may meet them on several threads at once.
struct ThreadHandingOn
{
    std::atomic<pthread_t> thread;
    std::atomic<std::uintptr_t> frame;
};

constexpr int maximumThreadsHandingOn = 64;
ThreadHandingOn threadsHandingOn[maximumThreadsHandingOn];

ThreadHandingOn* findThisThread()
{
    for (auto& slot : threadsHandingOn)
        if (slot.thread.load() == pthread_self())
            return &slot;

    return nullptr;
}

// Marks the calling thread as handing a signal on from the given frame, for
// its lifetime.
class HandingOn
{
public:
    explicit HandingOn (const void* frame)
        : slot (findThisThread())
    {
        for (int i = 0; slot == nullptr && i < maximumThreadsHandingOn; ++i)
        {
            pthread_t none {};

            if (threadsHandingOn[i].thread.compare_exchange_strong (none, pthread_self()))
                slot = &threadsHandingOn[i];
        }

        if (slot != nullptr)
            slot->frame = reinterpret_cast<std::uintptr_t> (frame);
    }

    ~HandingOn()
    {
        if (slot != nullptr)
            slot->thread = pthread_t {};
    }

    // Stacks grow downwards: a frame below the marked one is nested in it.
    static bool isNestedInOne (const void* frame)
    {
        const auto* marked = findThisThread();
        return marked != nullptr && reinterpret_cast<std::uintptr_t> (frame) < marked->frame.load();
    }

    HandingOn (const HandingOn&) = delete;
    HandingOn& operator= (const HandingOn&) = delete;

private:
    ThreadHandingOn* slot;
};

// A previous handler that is a function is called as the system would call
// it; gives back true when it returns (for a fault, the faulting instruction
// then runs again). A previous default or ignoring action gives the default
// action: a crash is never ignored.
bool handOn (int signalNumber, siginfo_t* info, void* context)
{
    const auto index = indexOfCrashSignal (signalNumber);
    const char frame = 0;

    if (index < 0 || HandingOn::isNestedInOne (&frame))
    {
        takeDefaultAction (signalNumber);
        return false;
    }

    const HandingOn handingOn (&frame);
    const auto previous = previousActions[index];

    if (((unsigned int) previous.sa_flags & SA_RESETHAND) != 0)
        restoreDefaultAction (signalNumber);

    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr)
        previous.sa_sigaction (signalNumber, info, context);
    else if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN)
        previous.sa_handler (signalNumber);
    else
    {
        takeDefaultAction (signalNumber);
        return false;
    }

    return true;
}

// The last fault that a host's handler returned from. A fault that the
// system raised for the instruction that runs (not a signal that a process
// sent) comes back at once when the handler returned without taking care of
// it; it is logged once, not once for every round.
std::atomic<int> lastReturnedSignal { 0 };
std::atomic<void*> lastReturnedAddress { nullptr };

bool isRaisedByTheInstruction (const siginfo_t* info)
{
    return info != nullptr && info->si_code > 0;
}

void rememberReturnedFault (int signalNumber, const siginfo_t* info)
{
    lastReturnedSignal = isRaisedByTheInstruction (info) ? signalNumber : 0;
    lastReturnedAddress = isRaisedByTheInstruction (info) ? info->si_addr : nullptr;
}

bool isTheFaultThatCameBack (int signalNumber, const siginfo_t* info)
{
    return isRaisedByTheInstruction (info) && lastReturnedSignal == signalNumber && lastReturnedAddress == info->si_addr;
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

// The log is written before the signal is handed on, since a host's handler
// may end the process. When that handler returns instead, the host has taken
// care of the fault itself (a garbage collector, a compiler of its own), and
// the process goes on: the entry says so, and the next crash is logged. An
// abort never counts as taken care of: the C library ends the process when
// the handler returns.
void handleCrashSignal (int signalNumber, siginfo_t* info, void* context)
{
    const auto wroteEntry = ! isTheFaultThatCameBack (signalNumber, info)
                            && hasRoomForTheLog()
                            && writeCrashLog (reinterpret_cast<void*> ((juce::pointer_sized_int) signalNumber));

    if (! handOn (signalNumber, info, context) || signalNumber == SIGABRT)
        return;

    rememberReturnedFault (signalNumber, info);

    if (wroteEntry)
        noteFaultHandledByHost();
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

    // The first backtrace loads the unwinder with dlopen, which allocates and
    // takes the loader's lock: done here, so that the handler need not.
    void* frame = nullptr;
    backtrace (&frame, 1);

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
