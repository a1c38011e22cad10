// The crash handler of a plug-in that a host has loaded, opened, closed and
// unloaded again, through our test host inside the crashing program.

#include "tests/crash/CrashChildRun.h"

#include <gtest/gtest.h>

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
} // namespace
