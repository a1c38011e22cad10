#pragma once

#include <csignal>
#include <sys/resource.h>

// Lets this process's files grow to at most a number of bytes for the life
// of the object, as a disk that fills up part-way does: a write that crosses
// the limit writes what fits, and the next one fails with "File too large"
// (SIGXFSZ, which would end the process, is ignored meanwhile). Both the
// limit and the signal's handling are put back afterwards. Keep the scope to
// the write under test: the test's own output to a file would be cut too.
class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &previousLimit);

        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset (&ignore.sa_mask);
        sigaction (SIGXFSZ, &ignore, &previousAction);

        const rlimit limit { bytes, previousLimit.rlim_max };
        setrlimit (RLIMIT_FSIZE, &limit);
    }

    ~FileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &previousLimit);
        sigaction (SIGXFSZ, &previousAction, nullptr);
    }

    FileSizeLimit (const FileSizeLimit&) = delete;
    FileSizeLimit& operator= (const FileSizeLimit&) = delete;

private:
    rlimit previousLimit {};
    struct sigaction previousAction = {};
};

// The reason the system gives for a write beyond the limit.
constexpr const char* fileSizeLimitReason = "File too large";
