#include "engine/platform/CrashLog.h"
#include "engine/platform/CrashStack.h"
#include "engine/processor/TessaronAudioProcessor.h"
#include "tests/SpecialFiles.h"
#include "tests/crash/CrashChildRun.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <vector>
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
    EXPECT_FALSE (file.getSiblingFile (file.getFileName() + ".new").exists());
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
    OwnCodeOnStack ownCode;
};

// Under AddressSanitizer the handler that was in place before ours for
// invalid memory access is the sanitizer's own, which reports the fault and
// ends the process with exit code 1.
#if defined(__SANITIZE_ADDRESS__)
constexpr int segvSignal = 0, segvExitCode = 1;
#else
constexpr int segvSignal = SIGSEGV, segvExitCode = -1;
#endif

constexpr auto ownCode = OwnCodeOnStack::yes;

// The entries of the log, each as its lines from the banner's row of
// asterisks to its last line that is not empty.
std::vector<juce::StringArray> logEntries()
{
    std::vector<juce::StringArray> entries;

    for (const auto& line : logLines())
    {
        if (line == juce::String::repeatedString ("*", 58))
            entries.emplace_back();

        if (! entries.empty())
            entries.back().add (line);
    }

    for (auto& entry : entries)
        while (entry[entry.size() - 1].isEmpty())
            entry.remove (entry.size() - 1);

    return entries;
}

// The log is written as it always was, with a line that says whether the
// instrument's own code is on the crashed thread's stack, and the crash then
// goes on to the handler that was there before: the system's default action
// ends the process by the crash's own signal (not by SIGKILL), and a host's
// own handler is called. An abort handler that returns takes care of
// nothing: the C library then ends the process.
TEST (CrashLog, CrashWritesTheLogAndHandsTheSignalOn)
{
    const CrashCase cases[] = {
        { "segv", segvSignal, segvExitCode, ownCode },
        { "abort", SIGABRT, -1, ownCode },
        { "thread-segv", segvSignal, segvExitCode, ownCode },
        { "two-abort", SIGABRT, -1, ownCode },
        { "host-abort", 0, 42, ownCode },
        { "host-siginfo-segv", 0, 43, ownCode },
        { "returning-abort", SIGABRT, -1, ownCode },
        { "foreign-thread-abort", SIGABRT, -1, OwnCodeOnStack::no },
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
        ASSERT_GE (lines.size(), bannerLines + 2 + 5) << lines.joinIntoString ("\n");
        expectBannerAt (lines, 0);
        EXPECT_EQ (lines[bannerLines], describeOwnCodeOnStack (c.ownCode));
        expectSystemLinesAt (lines, lines.size() - 5);
        EXPECT_EQ (logEntries().size(), 1u) << "one log entry";

        juce::StringArray backtrace;
        backtrace.addArray (lines, bannerLines + 1, lines.size() - bannerLines - 1 - 5);
        backtrace.removeEmptyStrings();
        EXPECT_GE (backtrace.size(), 2);
        EXPECT_TRUE (backtrace.joinIntoString ("\n").contains ("tessaron_crash_child")) << backtrace.joinIntoString ("\n");
    }
}

// A host that takes care of some faults itself (a garbage collector, a
// compiler of its own) gets them through our handler, on two threads at once;
// the log's entry says that the host's handler returned, and the next real
// crash is logged as well. A handler that returns without taking care of the
// fault meets it again at once: it is logged once, not once for every round.
// A host that jumps out of its handler gets every later fault as well (that
// one cannot be told from a crash when it happens: its entry stays the only
// one).
TEST (CrashLog, FaultsThatTheHostTakesCareOfLeaveTheNextCrashLogged)
{
    expectedLogFile().getParentDirectory().deleteRecursively();
    const auto handled = runCrashChild ("handled-then-segv");
    ASSERT_TRUE (handled.ended) << "the crashed process hung";
    EXPECT_EQ (handled.signal, 0) << "both threads' faults reach the host's handler";
    EXPECT_EQ (handled.exitCode, 47);

    auto entries = logEntries();
    ASSERT_EQ (entries.size(), 2u) << logLines().joinIntoString ("\n");
    EXPECT_EQ (entries[0][entries[0].size() - 1], juce::String (faultHandledByHostLine));
    EXPECT_FALSE (entries[1].contains (faultHandledByHostLine));
    expectSystemLinesAt (entries[1], entries[1].size() - 5);

    expectedLogFile().getParentDirectory().deleteRecursively();
    const auto unhandled = runCrashChild ("unhandled-return-segv");
    ASSERT_TRUE (unhandled.ended) << "the crashed process hung";
    EXPECT_EQ (unhandled.exitCode, 48);
    EXPECT_EQ (logEntries().size(), 1u);

    expectedLogFile().getParentDirectory().deleteRecursively();
    const auto jumping = runCrashChild ("jumping-host-segv");
    ASSERT_TRUE (jumping.ended) << "the crashed process hung";
    EXPECT_EQ (jumping.signal, 0) << "the second fault reaches the host's handler";
    EXPECT_EQ (jumping.exitCode, 49);
    EXPECT_EQ (logEntries().size(), 1u);
}

// A host that takes care of one fault (a read through a null pointer, which
// its own compiler placed) and then crashes through a null pointer somewhere
// else: the crash is a new fault, logged, not the one that came back.
TEST (CrashLog, CrashAfterAResolvedFaultAtTheSameAddressIsLogged)
{
#if ! (defined(__x86_64__) || defined(__aarch64__))
    GTEST_SKIP() << "the crash child resolves a read on x86-64 and AArch64 only";
#endif
    expectedLogFile().getParentDirectory().deleteRecursively();
    const auto end = runCrashChild ("resolved-read-then-null-write");
    ASSERT_TRUE (end.ended) << "the crashed process hung";
    EXPECT_EQ (end.signal, 0);
    EXPECT_EQ (end.exitCode, 50) << "the write reaches the host's handler";

    const auto entries = logEntries();
    ASSERT_EQ (entries.size(), 2u) << logLines().joinIntoString ("\n");
    EXPECT_EQ (entries[0][entries[0].size() - 1], juce::String (faultHandledByHostLine));
    EXPECT_FALSE (entries[1].contains (faultHandledByHostLine));
    expectSystemLinesAt (entries[1], entries[1].size() - 5);
}

// A shortening that cannot be finished (here the kept part cannot be written
// whole) leaves the whole old log, its newest lines included.
TEST (CrashLog, ShorteningCutShortKeepsTheOldLog)
{
    const auto file = expectedLogFile();
    file.getParentDirectory().deleteRecursively();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());

    juce::StringArray oldLines;

    for (int line = 0; line < 20000; ++line)
        oldLines.add ("older entry " + juce::String (line) + "\r\n");

    const auto oldLog = oldLines.joinIntoString ({});

    ASSERT_TRUE (file.replaceWithText (oldLog));

    const auto end = runCrashChild ("limited-shorten");
    ASSERT_TRUE (end.ended) << "the child hung";
    EXPECT_EQ (end.exitCode, 0);
    EXPECT_TRUE (file.loadFileAsString().startsWith (oldLog));
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1)
        << "the unfinished shortened log is removed";
}

// Where the log's name is no regular file of its own, neither the crash
// handler nor the menu's entry writes anything, follows a link, or waits.
TEST (CrashLog, WritesOnlyIntoARegularFileOfItsOwn)
{
    const auto log = expectedLogFile();
    const auto othersFile = log.getParentDirectory().getSiblingFile ("someone else's file.txt");
    const juce::String othersText ("not the log's");

    const auto linkToOthersFile = [&]
    { return ::symlink (othersFile.getFullPathName().toRawUTF8(), log.getFullPathName().toRawUTF8()) == 0; };

    // What stands at the log's name: each kind of special file, a link to a
    // regular file, a link to nowhere (nothing may be created at its target)
    // and a second name of another file.
    const std::function<bool()> makers[] = {
        [&] { return makeSpecialFile (SpecialFile::linkToDevZero, log); },
        [&] { return makeSpecialFile (SpecialFile::fifo, log); },
        [&] { return makeSpecialFile (SpecialFile::directory, log); },
        linkToOthersFile,
        [&] { return othersFile.deleteFile() && linkToOthersFile(); },
        [&] { return ::link (othersFile.getFullPathName().toRawUTF8(), log.getFullPathName().toRawUTF8()) == 0; },
    };

    for (size_t i = 0; i < std::size (makers); ++i)
    {
        SCOPED_TRACE (i);
        log.getParentDirectory().deleteRecursively();
        ASSERT_TRUE (log.getParentDirectory().createDirectory());
        ASSERT_TRUE (othersFile.replaceWithText (othersText, false, false, ""));
        ASSERT_TRUE (makers[i]());
        const auto othersFileExists = othersFile.existsAsFile();

        EXPECT_EQ (getCrashLogFile(), log);

        const auto end = runCrashChild ("segv");
        ASSERT_TRUE (end.ended) << "the crashed process hung";
        EXPECT_EQ (end.signal, segvSignal);

        EXPECT_EQ (othersFile.existsAsFile(), othersFileExists);
        EXPECT_EQ (othersFile.loadFileAsString(), othersFileExists ? othersText : juce::String());
    }

    log.getParentDirectory().deleteRecursively();
    othersFile.deleteFile();
}

// The frames from the first one outside the instrument's library after the
// handler's own on are the crashed code's.
TEST (CrashLog, OwnCodeIsLookedForPastTheHandlersFrames)
{
    int own = 0, system = 0, host = 0;
    const void* const ours = &own;

    struct Case
    {
        std::vector<const void*> frames;
        const void* ownLibrary;
        bool wholeStackTaken;
        OwnCodeOnStack expected;
    };

    const Case cases[] = {
        { { ours, ours, &system, &host, ours, &host }, ours, true, OwnCodeOnStack::yes },
        { { &system, ours, &system, &host }, ours, true, OwnCodeOnStack::no },
        { { ours, ours, &system, &host, nullptr, &host }, ours, true, OwnCodeOnStack::no },
        { { ours, &system, &host }, ours, false, OwnCodeOnStack::notInTheFramesTaken },
        { { ours, ours }, ours, true, OwnCodeOnStack::unknown },
        { { ours, &system, ours }, nullptr, true, OwnCodeOnStack::unknown },
    };

    for (const auto& c : cases)
        EXPECT_EQ (findOwnCodeOnCrashedStack (c.frames, c.ownLibrary, c.wholeStackTaken), c.expected);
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
