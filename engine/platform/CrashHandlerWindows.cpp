#include "engine/platform/CrashHandlerPlatform.h"

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS

#include "engine/platform/CrashLog.h"
#include "vorn/core/WindowsHeaders.h"

#include <atomic>

namespace
{
// Copies of this library: a host may load it from two paths at once (two
// versions installed side by side), and each copy has its own filter and its
// own variables. Should each copy put its filter in front of the one it
// found, and put that one back when it goes, the copies could only be
// unloaded in the reverse order: the filter left in place would lie in a
// copy that is gone.
//
// So the copies share one record instead: the filter that was in place
// before any copy came (the host's) and the filters of the copies that are
// loaded. Only one copy's filter is installed at a time, and it hands the
// crash on to the host's filter. A copy that goes while its filter is the
// installed one puts another loaded copy's filter in its place, or the
// host's when it is the last one.
//
// The record is a named section of memory of this process's own, which the
// system keeps while any copy has it open (and so frees with the last copy),
// and a named mutex of the process guards it: the names are all that the
// copies need to know of each other. The names carry the record's layout, so
// that a later version with another layout does not take this one for its
// own.
struct CrashFilterRecord
{
    LPTOP_LEVEL_EXCEPTION_FILTER hostFilter;
    LPTOP_LEVEL_EXCEPTION_FILTER copies[16]; // the loaded copies' filters; null where free
};

juce::String nameOfProcessObject (const char* what)
{
    return "Local\\Tolvane Works Tessaron " + juce::String (what) + " 1, process " + juce::String ((juce::int64) GetCurrentProcessId());
}

// The record, held from the first installation of this copy to its last.
HANDLE recordSection = nullptr;
std::atomic<CrashFilterRecord*> sharedRecord { nullptr };

// Holds the mutex of the copies' record for its lifetime.
class CrashFilterRecordLock
{
public:
    CrashFilterRecordLock()
        : mutex (CreateMutexW (nullptr, FALSE, nameOfProcessObject ("crash filter lock").toWideCharPointer()))
    {
        if (mutex != nullptr)
            WaitForSingleObject (mutex, INFINITE);
    }

    ~CrashFilterRecordLock()
    {
        if (mutex != nullptr)
        {
            ReleaseMutex (mutex);
            CloseHandle (mutex);
        }
    }

    CrashFilterRecordLock (const CrashFilterRecordLock&) = delete;
    CrashFilterRecordLock& operator= (const CrashFilterRecordLock&) = delete;

private:
    HANDLE mutex;
};

// The log is written, then the crash goes on to the host's filter, which
// decides; with none, to the system's own handling of a crash (its report,
// the debugger, the end of the process), as without the instrument.
LONG WINAPI writeLogAndHandOn (LPEXCEPTION_POINTERS exception)
{
    writeCrashLog (exception);
    const auto* record = sharedRecord.load();
    const auto hostFilter = record != nullptr ? record->hostFilter : nullptr;
    return hostFilter != nullptr ? hostFilter (exception) : EXCEPTION_CONTINUE_SEARCH;
}

bool isCopysFilter (const CrashFilterRecord& record, LPTOP_LEVEL_EXCEPTION_FILTER filter)
{
    for (const auto copy : record.copies)
        if (copy != nullptr && copy == filter)
            return true;

    return false;
}

CrashFilterRecord* openRecord()
{
    recordSection = CreateFileMappingW (INVALID_HANDLE_VALUE,
                                        nullptr,
                                        PAGE_READWRITE,
                                        0,
                                        (DWORD) sizeof (CrashFilterRecord),
                                        nameOfProcessObject ("crash filters").toWideCharPointer());

    if (recordSection == nullptr)
        return nullptr;

    auto* record = static_cast<CrashFilterRecord*> (MapViewOfFile (recordSection, FILE_MAP_ALL_ACCESS, 0, 0, sizeof (CrashFilterRecord)));

    if (record == nullptr)
    {
        CloseHandle (recordSection);
        recordSection = nullptr;
    }

    return record;
}

void closeRecord (CrashFilterRecord* record)
{
    UnmapViewOfFile (record);
    CloseHandle (recordSection);
    recordSection = nullptr;
}

// Enters this copy's filter in the record, unless it is there already.
void enterThisCopy (CrashFilterRecord& record)
{
    if (isCopysFilter (record, writeLogAndHandOn))
        return;

    for (auto& copy : record.copies)
    {
        if (copy == nullptr)
        {
            copy = writeLogAndHandOn;
            break;
        }
    }
}

// Takes this copy's filter out of the record and gives back the filter that
// takes its place: another loaded copy's, or the host's when none is left.
LPTOP_LEVEL_EXCEPTION_FILTER leaveRecordForReplacement (CrashFilterRecord& record)
{
    auto replacement = record.hostFilter;

    for (auto& copy : record.copies)
    {
        if (copy == writeLogAndHandOn)
            copy = nullptr;
        else if (copy != nullptr)
            replacement = copy;
    }

    return replacement;
}
} // namespace

void installThisCopysCrashHandler (bool isFirstInstallation)
{
    const CrashFilterRecordLock recordLock;

    if (isFirstInstallation)
        sharedRecord = openRecord();

    auto* record = sharedRecord.load();

    if (record == nullptr)
        return;

    enterThisCopy (*record);

    // The system gives the installed filter only by replacing it: a copy's
    // filter that was in place goes back; any other is the host's, which
    // crashes are handed on to (also one that the host put in front of a
    // copy's since).
    const auto replaced = SetUnhandledExceptionFilter (writeLogAndHandOn);

    if (isCopysFilter (*record, replaced))
        SetUnhandledExceptionFilter (replaced);
    else
        record->hostFilter = replaced;
}

void removeThisCopysCrashHandler()
{
    const CrashFilterRecordLock recordLock;
    auto* record = sharedRecord.exchange (nullptr);

    if (record == nullptr)
        return;

    const auto replacement = leaveRecordForReplacement (*record);

    // A filter that the host put in since ours stays.
    const auto replaced = SetUnhandledExceptionFilter (replacement);

    if (replaced != writeLogAndHandOn)
        SetUnhandledExceptionFilter (replaced);

    closeRecord (record);
}

#endif
