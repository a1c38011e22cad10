#include "engine/CrashLog.h"

#include "engine/SharedConstants.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

#if ! JUCE_WINDOWS
#include <csignal>
#include <unistd.h>
#endif

namespace
{
// Opens the log in the application-data folder, as the framework's default
// application logger does but where XDG_CONFIG_HOME points. The logger
// shortens an existing log to its last 128 KB and appends its banner.
std::unique_ptr<juce::FileLogger> openCrashLogger()
{
    constexpr juce::int64 keptBytes = 128 * 1024;
    const auto file = getUserApplicationDataFolder().getChildFile (companyName).getChildFile (logFileName);
    return std::make_unique<juce::FileLogger> (file, fullProductName, keptBytes);
}

// The crash handler runs inside a signal handler and calls code that is not
// async-signal-safe (allocation, file output). Should it block, for instance
// because the crash happened while the allocator held its lock, the alarm's
// default action still ends the process after a few seconds instead of
// leaving a hung host behind.
void limitTimeForCrashLog()
{
#if ! JUCE_WINDOWS
    constexpr unsigned int timeLimitSeconds = 10;
    ::signal (SIGALRM, SIG_DFL);
    ::alarm (timeLimitSeconds);
#endif
}
} // namespace

void writeCrashLog (void*)
{
    // A second crash while the log is being written (a fault in the logging
    // itself, or another thread failing at the same time) writes nothing more:
    // the framework ends the process as soon as this handler returns.
    static std::atomic<bool> alreadyWriting { false };

    if (alreadyWriting.exchange (true))
        return;

    limitTimeForCrashLog();

    const auto logger = openCrashLogger();
    logger->logMessage (juce::SystemStats::getStackBacktrace());
    logSystemInfo (*logger);
}

void logSystemInfo (juce::FileLogger& logger)
{
    for (const auto& line : getSystemInfoLines())
        logger.logMessage (line);
}

juce::File getCrashLogFile()
{
    const auto logger = openCrashLogger();
    logSystemInfo (*logger);
    return logger->getLogFile();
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
