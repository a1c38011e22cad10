#include "engine/platform/CrashLog.h"

#include "vorn/core/SharedConstants.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

#if JUCE_MINGW
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#elif ! JUCE_WINDOWS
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

// The calling thread's stack, one frame a line. The framework's backtrace
// has no MinGW form (and no debug symbols that Windows could read), so there
// each frame is named by its module and the offset into it, which the
// linker's map or addr2line turns into a function.
juce::String getStackBacktrace()
{
#if JUCE_MINGW
    void* stack[128];
    const auto numFrames = static_cast<int> (CaptureStackBackTrace (0, 128, stack, nullptr));
    juce::String backtrace;

    for (int i = 0; i < numFrames; ++i)
    {
        HMODULE module = nullptr;
        wchar_t modulePath[MAX_PATH] = {};
        backtrace << i << ": ";

        if (GetModuleHandleExW (GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                static_cast<LPCWSTR> (stack[i]), &module)
            && GetModuleFileNameW (module, modulePath, MAX_PATH) > 0)
        {
            const auto offset = static_cast<const char*> (stack[i]) - reinterpret_cast<const char*> (module);
            backtrace << juce::File (juce::String (modulePath)).getFileName() << " + 0x" << juce::String::toHexString (static_cast<juce::int64> (offset));
        }
        else
        {
            backtrace << "0x" << juce::String::toHexString (static_cast<juce::int64> (reinterpret_cast<juce::pointer_sized_int> (stack[i])));
        }

        backtrace << juce::newLine;
    }

    return backtrace;
#else
    return juce::SystemStats::getStackBacktrace();
#endif
}
} // namespace

void writeCrashLog (void*)
{
    // One log per process: a second crash (a fault in the logging itself,
    // another thread failing at the same time, or the same fault again after a
    // host handler returned) writes nothing more.
    static std::atomic<bool> alreadyWriting { false };

    if (alreadyWriting.exchange (true))
        return;

    [[maybe_unused]] const CrashLogTimeLimit timeLimit;
    const auto logger = openCrashLogger();
    logger->logMessage (getStackBacktrace());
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
