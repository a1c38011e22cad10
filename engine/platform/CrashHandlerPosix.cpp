#include "engine/platform/CrashHandlerPlatform.h"

#include <juce_core/juce_core.h>

#if ! JUCE_WINDOWS

#include "engine/platform/CrashLog.h"

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <execinfo.h>
#include <mutex>
#include <pthread.h>
#include <ucontext.h>
#include <unistd.h>

namespace
{
constexpr int crashSignals[] = { SIGFPE, SIGILL, SIGSEGV, SIGBUS, SIGABRT, SIGSYS };
constexpr int numCrashSignals = (int) (sizeof (crashSignals) / sizeof (crashSignals[0]));

using SignalHandler = void (*) (int, siginfo_t*, void*);

// Copies of this library: a host may load it from two paths at once (two
// versions installed side by side), and each copy has its own handler and
// its own variables. Should each copy put its handler in front of the one it
// found, and put that one back when it goes, the copies could only be
// unloaded in the reverse order: the later copy would hand crashes on to the
// earlier one's handler, and put it back, after that copy's code is gone.
//
// So the copies share one record instead, made by the first copy and freed by
// the last: the handlers that were in place before any copy came (the host's)
// and the handlers of the copies that are loaded. Only one copy's handler is
// installed at a time, and it hands a crash on to the host's handler. A copy
// that goes while its handler is the installed one puts another loaded copy's
// handler in its place, or the host's when it is the last one.
//
// A copy finds the record through the installed handler: the library that
// holds it (dladdr) is asked with the function that it exports for this
// (dlsym), joinCrashHandlingRecordName. The name carries the record's layout:
// a later version with another layout does not take this one for its own.
// The record's lock guards it and the installed handlers; a copy joins under
// the installation lock of the copy it asks, which that copy holds while it
// leaves, so the last copy to leave can free the record: none can join it
// after. (A handler that the host put in front of a copy's hides the record:
// a copy that comes then makes a record of its own, and hands crashes on to
// the host's handler, as before.)
struct CrashHandlingRecord
{
    pthread_mutex_t lock;
    int numCopies;
    SignalHandler copies[16]; // the loaded copies' handlers; null where free
    struct sigaction hostActions[numCrashSignals];
};

constexpr const char* joinCrashHandlingRecordName = "tessaronJoinCrashHandlingRecord1";
using JoinCrashHandlingRecord = void* (*) (SignalHandler);

// This copy's record while it has an installation; read by the handler.
std::atomic<CrashHandlingRecord*> sharedRecord { nullptr };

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

    const auto* record = sharedRecord.load();

    if (record == nullptr)
    {
        takeDefaultAction (signalNumber);
        return false;
    }

    const HandingOn handingOn (&frame);
    const auto previous = record->hostActions[index];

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

// The last fault that a host's handler returned from: the instruction that
// faulted and its thread. A fault that the system raised for the instruction
// that runs (not a signal that a process sent) comes back at once when the
// handler returned without taking care of it; it is logged once, not once for
// every round. The address that a fault reports is the memory it touched, the
// same for every null pointer, so it would take a later crash anywhere for
// the fault that came back; it stands in for the instruction only where the
// signal's context is not known here.
std::atomic<int> lastReturnedSignal { 0 };
std::atomic<std::uintptr_t> lastReturnedInstruction { 0 };
std::atomic<pthread_t> lastReturnedThread {};

std::uintptr_t faultingInstruction (const siginfo_t* info, const void* context)
{
    const auto* machine = context != nullptr ? &static_cast<const ucontext_t*> (context)->uc_mcontext : nullptr;

    if (machine == nullptr)
        return reinterpret_cast<std::uintptr_t> (info->si_addr);

#if defined(__x86_64__)
    return (std::uintptr_t) machine->gregs[REG_RIP];
#elif defined(__i386__)
    return (std::uintptr_t) machine->gregs[REG_EIP];
#elif defined(__aarch64__)
    return (std::uintptr_t) machine->pc;
#elif defined(__arm__)
    return (std::uintptr_t) machine->arm_pc;
#else
    return reinterpret_cast<std::uintptr_t> (info->si_addr);
#endif
}

bool isRaisedByTheInstruction (const siginfo_t* info)
{
    return info != nullptr && info->si_code > 0;
}

void rememberReturnedFault (int signalNumber, const siginfo_t* info, const void* context)
{
    const auto raised = isRaisedByTheInstruction (info);
    lastReturnedSignal = raised ? signalNumber : 0;
    lastReturnedInstruction = raised ? faultingInstruction (info, context) : 0;
    lastReturnedThread = pthread_self();
}

bool isTheFaultThatCameBack (int signalNumber, const siginfo_t* info, const void* context)
{
    return isRaisedByTheInstruction (info) && lastReturnedSignal == signalNumber
           && lastReturnedInstruction == faultingInstruction (info, context)
           && pthread_equal (lastReturnedThread.load(), pthread_self());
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
    const auto wroteEntry = ! isTheFaultThatCameBack (signalNumber, info, context)
                            && hasRoomForTheLog()
                            && writeCrashLog (reinterpret_cast<void*> ((juce::pointer_sized_int) signalNumber));

    if (! handOn (signalNumber, info, context) || signalNumber == SIGABRT)
        return;

    rememberReturnedFault (signalNumber, info, context);

    if (wroteEntry)
        noteFaultHandledByHost();
}

bool isHandler (const struct sigaction& action, SignalHandler handler)
{
    return (action.sa_flags & SA_SIGINFO) != 0 && action.sa_sigaction == handler;
}

bool isCopysHandler (const CrashHandlingRecord& record, const struct sigaction& action)
{
    for (const auto handler : record.copies)
        if (handler != nullptr && isHandler (action, handler))
            return true;

    return false;
}

// SA_ONSTACK: on a thread that has an alternate signal stack (as hosts set
// up to survive a stack overflow), the handler runs there.
void installHandler (int signalNumber, SignalHandler handler)
{
    struct sigaction action = {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset (&action.sa_mask);
    sigaction (signalNumber, &action, nullptr);
}

// Enters a copy's handler in the record; false when all places are taken.
bool enterCopy (CrashHandlingRecord& record, SignalHandler handler)
{
    for (auto& place : record.copies)
    {
        if (place == nullptr)
        {
            place = handler;
            ++record.numCopies;
            return true;
        }
    }

    return false;
}

// What another copy calls, through joinCrashHandlingRecordName, to join this
// copy's record: null while this copy has none, or is busy installing or
// going (the caller then looks again).
CrashHandlingRecord* joinThisCopysRecord (SignalHandler joiningHandler)
{
    const std::unique_lock<std::mutex> lock (crashHandlerInstallationLock, std::try_to_lock);
    auto* record = sharedRecord.load();

    if (! lock.owns_lock() || record == nullptr)
        return nullptr;

    pthread_mutex_lock (&record->lock);
    const auto entered = enterCopy (*record, joiningHandler);
    pthread_mutex_unlock (&record->lock);
    return entered ? record : nullptr;
}

enum class Joining
{
    joined,
    noCopyInstalled,
    refused
};

// Joins the record of the copy whose handler is installed for the signal,
// when it is one: the library that holds the handler is asked with its
// exported function. Loading that library again with RTLD_NOLOAD holds it
// for the call, should it be unloaded meanwhile.
Joining joinRecordOfInstalledCopy (int signalNumber, CrashHandlingRecord*& record)
{
    struct sigaction current = {};

    if (sigaction (signalNumber, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) == 0
        || current.sa_sigaction == nullptr || current.sa_sigaction == handleCrashSignal)
        return Joining::noCopyInstalled;

    Dl_info library {};

    if (dladdr (reinterpret_cast<void*> (current.sa_sigaction), &library) == 0 || library.dli_fname == nullptr)
        return Joining::noCopyInstalled;

    auto* handle = dlopen (library.dli_fname, RTLD_LAZY | RTLD_NOLOAD);

    if (handle == nullptr)
        return Joining::noCopyInstalled;

    auto result = Joining::noCopyInstalled;

    if (auto* join = reinterpret_cast<JoinCrashHandlingRecord> (dlsym (handle, joinCrashHandlingRecordName)))
    {
        record = static_cast<CrashHandlingRecord*> (join (handleCrashSignal));
        result = record != nullptr ? Joining::joined : Joining::refused;
    }

    dlclose (handle);
    return result;
}

// The record of the copies already loaded, joined; or a new one, when no
// copy's handler is installed (or one stays busy for a second).
CrashHandlingRecord* joinOrMakeRecord()
{
    for (int attempt = 0; attempt < 200; ++attempt)
    {
        auto refused = false;

        for (const auto signalNumber : crashSignals)
        {
            CrashHandlingRecord* record = nullptr;
            const auto joining = joinRecordOfInstalledCopy (signalNumber, record);

            if (joining == Joining::joined)
                return record;

            refused = refused || joining == Joining::refused;
        }

        if (! refused)
            break;

        usleep (5000);
    }

    auto* record = static_cast<CrashHandlingRecord*> (std::calloc (1, sizeof (CrashHandlingRecord)));

    if (record != nullptr)
    {
        pthread_mutex_init (&record->lock, nullptr);
        enterCopy (*record, handleCrashSignal);
    }

    return record;
}

// Takes a copy's handler out of the record.
void takeOutCopy (CrashHandlingRecord& record, SignalHandler handler)
{
    for (auto& place : record.copies)
    {
        if (place == handler)
        {
            place = nullptr;
            --record.numCopies;
        }
    }
}

// The handler of a copy that is still loaded; null when none is left.
SignalHandler anyLoadedCopy (const CrashHandlingRecord& record)
{
    SignalHandler otherCopy = nullptr;

    for (const auto handler : record.copies)
        if (handler != nullptr)
            otherCopy = handler;

    return otherCopy;
}

// Where this copy's handler is the installed one, puts the other copy's in
// its place, or the host's when there is no other copy.
void replaceThisCopysHandler (const CrashHandlingRecord& record, SignalHandler otherCopy)
{
    for (int i = 0; i < numCrashSignals; ++i)
    {
        struct sigaction current = {};

        if (sigaction (crashSignals[i], nullptr, &current) != 0 || ! isHandler (current, handleCrashSignal))
            continue; // a handler that the host put in since ours stays

        if (otherCopy != nullptr)
            installHandler (crashSignals[i], otherCopy);
        else
            sigaction (crashSignals[i], &record.hostActions[i], nullptr);
    }
}

// Takes this copy out of the record. Where its handler is the installed one,
// another loaded copy's takes its place, or the host's when none is left.
// Gives back how many copies are left.
int leaveRecord (CrashHandlingRecord& record)
{
    pthread_mutex_lock (&record.lock);
    takeOutCopy (record, handleCrashSignal);
    replaceThisCopysHandler (record, anyLoadedCopy (record));
    const auto copiesLeft = record.numCopies;
    pthread_mutex_unlock (&record.lock);
    return copiesLeft;
}

// Installs this copy's handler for each crash signal that no copy's handles.
// A handler that is no copy's (the host's, also one that the host put in
// front of a copy's since) is the one that crashes are handed on to.
void installInFrontOfHost (CrashHandlingRecord& record)
{
    for (int i = 0; i < numCrashSignals; ++i)
    {
        struct sigaction current = {};

        if (sigaction (crashSignals[i], nullptr, &current) != 0 || isCopysHandler (record, current))
            continue;

        record.hostActions[i] = current;
        installHandler (crashSignals[i], handleCrashSignal);
    }
}
} // namespace

// Exported (see the plug-in's list of exports), under the name above.
extern "C" __attribute__ ((visibility ("default"))) void* tessaronJoinCrashHandlingRecord1 (SignalHandler joiningHandler);

extern "C" void* tessaronJoinCrashHandlingRecord1 (SignalHandler joiningHandler)
{
    return joinThisCopysRecord (joiningHandler);
}

void installThisCopysCrashHandler (bool isFirstInstallation)
{
    if (isFirstInstallation)
    {
        // The first backtrace loads the unwinder with dlopen, which allocates
        // and takes the loader's lock: done here, so that the handler need not.
        void* frame = nullptr;
        backtrace (&frame, 1);

        sharedRecord = joinOrMakeRecord();
    }

    auto* record = sharedRecord.load();

    if (record == nullptr)
        return;

    pthread_mutex_lock (&record->lock);
    installInFrontOfHost (*record);
    pthread_mutex_unlock (&record->lock);
}

void removeThisCopysCrashHandler()
{
    auto* record = sharedRecord.exchange (nullptr);

    if (record == nullptr || leaveRecord (*record) > 0)
        return;

    // The last copy: none can join it any more, as joining goes through a
    // copy in it.
    pthread_mutex_destroy (&record->lock);
    std::free (record);
}

#endif
