// The crash handler of a plug-in that a host has loaded, opened, closed and
// unloaded again, through our test host inside the crashing program.

#include "tests/crash/CrashChildRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
// Once the plug-in is closed and its library unloaded, the host's own
// handler is the installed one again, and the next crash reaches it.
TEST (CrashLog, HandlerStepsAsideWhenThePluginIsUnloaded)
{
    const auto end = runCrashChild ("unloaded-segv", TESSARON_PLUGIN_PATH);
    ASSERT_TRUE (end.ended) << "the crashed process hung";
    EXPECT_EQ (end.signal, 0);
    EXPECT_EQ (end.exitCode, 43);
}

std::filesystem::path logPath()
{
    return std::filesystem::path (std::getenv ("XDG_CONFIG_HOME")) / "Tolvane Works" / "TessaronLog.txt";
}

// The banner's welcome line starts each entry.
int numLogEntries()
{
    std::ifstream log (logPath());
    int entries = 0;

    for (std::string line; std::getline (log, line);)
        if (line == "Tolvane Works Tessaron\r")
            ++entries;

    return entries;
}

// Two copies of the library from two paths (two versions installed side by
// side), unloaded in either order: the host's handler is the installed one
// again once both are gone. While one copy is left, a crash is logged once,
// by it, and reaches the host's handler.
TEST (CrashLog, HandlerStepsAsideWhateverOrderTwoCopiesAreUnloaded)
{
    const auto folder = std::filesystem::path (std::getenv ("HOME")) / "two copies";
    std::filesystem::create_directories (folder);
    const auto first = (folder / "first.so").string(), second = (folder / "second.so").string();
    std::filesystem::copy_file (TESSARON_PLUGIN_PATH, first, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file (TESSARON_PLUGIN_PATH, second, std::filesystem::copy_options::overwrite_existing);

    const struct
    {
        const char* order;
        int logEntries;
    } cases[] = { { "first-first", 0 }, { "last-first", 0 }, { "first-only", 1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.order);
        std::filesystem::remove (logPath());

        const auto end = runCrashChild ("two-copies-segv", first.c_str(), second.c_str(), c.order);
        ASSERT_TRUE (end.ended) << "the crashed process hung";
        EXPECT_EQ (end.signal, 0);
        EXPECT_EQ (end.exitCode, 43);
        EXPECT_EQ (numLogEntries(), c.logEntries);
    }

    std::filesystem::remove_all (folder);
}
} // namespace
