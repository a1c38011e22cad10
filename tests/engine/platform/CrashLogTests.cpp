#include "engine/platform/CrashLog.h"
#include "engine/processor/TessaronAudioProcessor.h"
#include "tests/crash/CrashChildRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <signal.h>
#include <unistd.h>

namespace
{
juce::File expectedLogFile()
{
    // The test launcher points XDG_CONFIG_HOME, the user application-data
    // folder on Linux, at the temporary home folder.
    return juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}))
        .getChildFile ("Tolvane Works")
        .getChildFile ("TessaronLog.txt");
}

juce::StringArray logLines()
{
    auto lines = juce::StringArray::fromLines (expectedLogFile().loadFileAsString());

    while (! lines.isEmpty() && lines[lines.size() - 1].isEmpty())
        lines.remove (lines.size() - 1);

    return lines;
}

// The framework logger's banner, starting at the given line. The banner is
// one message that ends in a line break, so an empty line follows it.
constexpr int bannerLines = 5;

void expectBannerAt (const juce::StringArray& lines, int first)
{
    EXPECT_EQ (lines[first], "");
    EXPECT_EQ (lines[first + 1], juce::String::repeatedString ("*", 58));
    EXPECT_EQ (lines[first + 2], "Tolvane Works Tessaron");
    EXPECT_TRUE (lines[first + 3].startsWith ("Log started: ")) << lines[first + 3];
    EXPECT_EQ (lines[first + 4], "");
}

// The five system lines, starting at the given line. The processor speed
// may change between two readings, so only its form is checked.
void expectSystemLinesAt (const juce::StringArray& lines, int first)
{
    const auto expected = getSystemInfoLines();
    EXPECT_EQ (lines[first], "Tessaron v 1.1.0");
    EXPECT_EQ (lines[first + 1], expected[1]);
    EXPECT_EQ (lines[first + 2], juce::SystemStats::getOperatingSystemName());

    const auto cpuPrefix = "CPU : " + juce::String (juce::SystemStats::getNumCpus()) + " x ";
    const auto& cpu = lines[first + 3];
    EXPECT_TRUE (cpu.startsWith (cpuPrefix) && cpu.endsWith (" MHz")
                 && cpu.fromFirstOccurrenceOf (cpuPrefix, false, false).upToFirstOccurrenceOf (" MHz", false, false).containsOnly ("0123456789"))
        << cpu;

    EXPECT_EQ (lines[first + 4], "Memory : " + juce::String (juce::SystemStats::getMemorySizeInMegabytes() + 1) + " MB");
}

TEST (CrashLog, SystemLineFormats)
{
    EXPECT_EQ (formatMemoryLine (16384), "Memory : 16385 MB"); // 16 GiB
    EXPECT_EQ (formatMemoryLine (0), "Memory : 1 MB");
    EXPECT_EQ (formatCpuLine (8, 2400), "CPU : 8 x 2400 MHz");

    const auto lines = getSystemInfoLines();
    ASSERT_EQ (lines.size(), 5);
    expectSystemLinesAt (lines, 0);
}

TEST (CrashLog, OnDemandEntryAppendsBannerAndSystemLines)
{
    expectedLogFile().getParentDirectory().deleteRecursively();

    const auto file = getCrashLogFile();
    EXPECT_EQ (file, expectedLogFile());
    EXPECT_EQ (file.getParentDirectory().getFileName(), "Tolvane Works");

    auto lines = logLines();
    ASSERT_EQ (lines.size(), bannerLines + 5);
    expectBannerAt (lines, 0);
    expectSystemLinesAt (lines, bannerLines);

    // Each message is one line ending in CR LF.
    EXPECT_TRUE (file.loadFileAsString().endsWith (" MB\r\n"));

    getCrashLogFile();
    lines = logLines();
    ASSERT_EQ (lines.size(), 2 * (bannerLines + 5));
    expectBannerAt (lines, bannerLines + 5);
    expectSystemLinesAt (lines, 2 * bannerLines + 5);
}

TEST (CrashLog, LongLogIsShortenedBeforeAppending)
{
    const auto file = expectedLogFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText (juce::String::repeatedString ("an older entry\r\n", 20000)));

    getCrashLogFile();

    EXPECT_LT (file.getSize(), 128 * 1024 + 1024);
    const auto lines = logLines();
    ASSERT_GE (lines.size(), bannerLines + 5 + 2);
    EXPECT_EQ (lines[1], "an older entry"); // cut at a line break
    expectSystemLinesAt (lines, lines.size() - 5);
}

struct CrashCase
{
    const char* how;
    int endingSignal; // 0: ends with the exit code instead
    int exitCode;
};

// Under AddressSanitizer the handler that was in place before ours for
// invalid memory access is the sanitizer's own, which reports the fault and
// ends the process with exit code 1.
#if defined(__SANITIZE_ADDRESS__)
constexpr int segvSignal = 0, segvExitCode = 1;
#else
constexpr int segvSignal = SIGSEGV, segvExitCode = -1;
#endif

// The log is written as it always was, and the crash then goes on to the
// handler that was there before: the system's default action ends the
// process by the crash's own signal (not by SIGKILL), and a host's own
// handler is called.
TEST (CrashLog, CrashWritesTheLogAndHandsTheSignalOn)
{
    const CrashCase cases[] = {
        { "segv", segvSignal, segvExitCode },
        { "abort", SIGABRT, -1 },
        { "thread-segv", segvSignal, segvExitCode },
        { "two-abort", SIGABRT, -1 },
        { "host-abort", 0, 42 },
        { "host-siginfo-segv", 0, 43 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.how);
        expectedLogFile().getParentDirectory().deleteRecursively();

        const auto end = runCrashChild (c.how);
        ASSERT_TRUE (end.ended) << "the crashed process hung";
        EXPECT_EQ (end.signal, c.endingSignal);
        EXPECT_EQ (end.exitCode, c.exitCode);

        const auto lines = logLines();
        ASSERT_GE (lines.size(), bannerLines + 1 + 5) << lines.joinIntoString ("\n");
        expectBannerAt (lines, 0);
        expectSystemLinesAt (lines, lines.size() - 5);
        EXPECT_EQ (std::count (lines.begin(), lines.end(), juce::String::repeatedString ("*", 58)), 1) << "one log entry";

        juce::StringArray backtrace;
        backtrace.addArray (lines, bannerLines, lines.size() - bannerLines - 5);
        backtrace.removeEmptyStrings();
        EXPECT_GE (backtrace.size(), 2);
        EXPECT_TRUE (backtrace.joinIntoString ("\n").contains ("tessaron_crash_child")) << backtrace.joinIntoString ("\n");
    }
}
// A host that gives its threads an alternate signal stack gets the crash on
// it, through our handler, also when the stack itself overflowed; the log is
// written where that stack has room for it.
TEST (CrashLog, HandlerRunsOnTheHostsAlternateStack)
{
    expectedLogFile().getParentDirectory().deleteRecursively();
    const auto overflow = runCrashChild ("altstack-overflow");
    ASSERT_TRUE (overflow.ended) << "the crashed process hung";
    EXPECT_EQ (overflow.signal, 0);
    EXPECT_EQ (overflow.exitCode, 44);

    const auto lines = logLines();
    ASSERT_GE (lines.size(), bannerLines + 1 + 5) << lines.joinIntoString ("\n");
    expectBannerAt (lines, 0);
    expectSystemLinesAt (lines, lines.size() - 5);

    // Too small to write the log on: the crash still reaches the host.
    const auto smallStack = runCrashChild ("small-altstack-abort");
    ASSERT_TRUE (smallStack.ended) << "the crashed process hung";
    EXPECT_EQ (smallStack.signal, 0);
    EXPECT_EQ (smallStack.exitCode, 42);
}

// Several processors share one installation; only the last one to go puts
// the previous handler back, and only where ours is still installed.
TEST (CrashLog, LastProcessorPutsThePreviousHandlerBack)
{
    struct sigaction previous = {};
    ASSERT_EQ (sigaction (SIGBUS, nullptr, &previous), 0);

    struct sigaction mine = {};
    mine.sa_handler = [] (int) {};
    sigemptyset (&mine.sa_mask);
    ASSERT_EQ (sigaction (SIGBUS, &mine, nullptr), 0);

    const auto installed = []
    {
        struct sigaction current = {};
        sigaction (SIGBUS, nullptr, &current);
        return current;
    };

    {
        auto first = std::make_unique<TessaronAudioProcessor>();
        EXPECT_NE (installed().sa_handler, mine.sa_handler);
        EXPECT_NE (installed().sa_flags & SA_ONSTACK, 0);

        {
            TessaronAudioProcessor second;
        }

        EXPECT_NE (installed().sa_handler, mine.sa_handler) << "one processor is left";
        first.reset();
        EXPECT_EQ (installed().sa_handler, mine.sa_handler);
    }

    // A handler that came after ours stays.
    struct sigaction later = mine;
    later.sa_handler = [] (int)
    { _exit (1); };

    {
        TessaronAudioProcessor processor;
        ASSERT_EQ (sigaction (SIGBUS, &later, nullptr), 0);
    }

    EXPECT_EQ (installed().sa_handler, later.sa_handler);
    sigaction (SIGBUS, &previous, nullptr);
}
} // namespace
