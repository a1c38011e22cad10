#include "engine/platform/CrashLog.h"

#include "engine/platform/CrashStack.h"
#include "vorn/core/SharedConstants.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

#if ! JUCE_WINDOWS
#include <csignal>
#include <unistd.h>
#endif

namespace
{
// The log in the application-data folder, where the framework's default
// application logger would put it but where XDG_CONFIG_HOME points.
juce::File getCrashLogPath()
{
    return getUserApplicationDataFolder().getChildFile (companyName).getChildFile (logFileName);
}

// A new entry: as the framework's logger, the log is shortened to its last
// 128 KB, and the banner appended.
void startEntry (CrashLogFile& log)
{
    constexpr juce::int64 keptBytes = 128 * 1024;
    log.keepLastBytes (keptBytes);
    log.logBanner (fullProductName);
}

// Set while an entry is written and once one has been.
std::atomic<bool> entryWritten { false };

// The crash handler runs inside a signal handler and calls code that is not
// async-signal-safe (allocation, file output). Should it block, for instance
// because the crash happened while the allocator held its lock, an alarm ends
// the process after a few seconds instead of leaving a hung host behind. Once
// the log is written, the host's alarm and its handler are put back.
class CrashLogTimeLimit
{
public:
#if JUCE_WINDOWS
    // Windows has no alarm signal; the framework's filter ends the process
    // once the log is written.
    CrashLogTimeLimit() = default;
#else
    CrashLogTimeLimit()
    {
        constexpr unsigned int timeLimitSeconds = 10;
        struct sigaction defaultAction = {};
        defaultAction.sa_handler = SIG_DFL;
        sigemptyset (&defaultAction.sa_mask);
        sigaction (SIGALRM, &defaultAction, &previousAction);
        previousAlarmSeconds = ::alarm (timeLimitSeconds);
    }

    ~CrashLogTimeLimit()
    {
        ::alarm (0);
        sigaction (SIGALRM, &previousAction, nullptr);
        ::alarm (previousAlarmSeconds);
    }

private:
    struct sigaction previousAction = {};
    unsigned int previousAlarmSeconds = 0;
#endif

    JUCE_DECLARE_NON_COPYABLE (CrashLogTimeLimit)
};
} // namespace

bool writeCrashLog (void*)
{
    // One entry per crash: a second one (a fault in the logging itself,
    // another thread failing at the same time) writes nothing more.
    if (entryWritten.exchange (true))
        return false;

    [[maybe_unused]] const CrashLogTimeLimit timeLimit;
    const auto stack = captureCrashStack();
    CrashLogFile log (getCrashLogPath());
    startEntry (log);
    log.logMessage (stack.ownCodeLine);
    log.logMessage (stack.frames);
    logSystemInfo (log);
    return true;
}

const char* const faultHandledByHostLine = "The host's own handler returned from this fault instead of ending the process: the host handles such faults itself, so this may not have been a crash.";

void noteFaultHandledByHost()
{
    {
        [[maybe_unused]] const CrashLogTimeLimit timeLimit;
        CrashLogFile log (getCrashLogPath());
        log.logMessage (faultHandledByHostLine);
    }

    entryWritten = false;
}

void logSystemInfo (CrashLogFile& log)
{
    for (const auto& line : getSystemInfoLines())
        log.logMessage (line);
}

juce::File getCrashLogFile()
{
    const auto file = getCrashLogPath();
    CrashLogFile log (file);
    startEntry (log);
    logSystemInfo (log);
    return file;
}

juce::StringArray getSystemInfoLines()
{
    return { productName + " " + versionString,
             juce::PluginHostType().getHostDescription(),
             juce::SystemStats::getOperatingSystemName(),
             formatCpuLine (juce::SystemStats::getNumCpus(), juce::SystemStats::getCpuSpeedInMegahertz()),
             formatMemoryLine (juce::SystemStats::getMemorySizeInMegabytes()) };
}

juce::String formatCpuLine (int numberOfCpus, int speedInMegahertz)
{
    return "CPU : " + juce::String (numberOfCpus) + " x " + juce::String (speedInMegahertz) + " MHz";
}

juce::String formatMemoryLine (int memorySizeInMegabytes)
{
    return "Memory : " + juce::String (memorySizeInMegabytes + 1) + " MB";
}
