#pragma once

// Runs the program of CrashChild.cpp, which crashes on purpose, and tells how
// it ended. TESSARON_CRASH_CHILD_PATH names the program; the test target
// defines it.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

struct ChildEnd
{
    bool ended = false;
    int signal = 0; // the signal that ended it, or 0
    int exitCode = -1;
};

// Runs the crashing program with the same environment (and so the same
// temporary home folder), waiting at most a minute for it to end.
inline ChildEnd runCrashChild (const char* how,
                                const char* argument = nullptr,
                                const char* secondArgument = nullptr,
                                const char* thirdArgument = nullptr)
{
    char* arguments[] = { const_cast<char*> (TESSARON_CRASH_CHILD_PATH),
                          const_cast<char*> (how),
                          const_cast<char*> (argument),
                          const_cast<char*> (secondArgument),
                          const_cast<char*> (thirdArgument),
                          nullptr };
    pid_t child = 0;

    if (posix_spawn (&child, arguments[0], nullptr, nullptr, arguments, environ) != 0)
        return {};

    for (int tick = 0; tick < 600; ++tick)
    {
        int status = 0;

        if (waitpid (child, &status, WNOHANG) == child)
            return { true, WIFSIGNALED (status) ? WTERMSIG (status) : 0, WIFEXITED (status) ? WEXITSTATUS (status) : -1 };

        usleep (100 * 1000);
    }

    kill (child, SIGKILL);
    waitpid (child, nullptr, 0);
    return {};
}
