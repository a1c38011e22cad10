#include "vorn/core/DesktopOpener.h"

#if ! JUCE_WINDOWS
#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace vorn
{
#if JUCE_WINDOWS

bool DesktopOpener::openAddress (const juce::URL& address)
{
    return address.launchInDefaultBrowser();
}

// The folder is opened itself, as it is on Linux; the framework's
// revealToUser would show the folder that holds it with it selected.
bool DesktopOpener::revealInFileBrowser (const juce::File& fileOrFolder)
{
    const auto folder = fileOrFolder.isDirectory() ? fileOrFolder : fileOrFolder.getParentDirectory();
    return folder.isDirectory() && folder.startAsProcess();
}

#else

namespace
{
    // The first executable regular file of that name in the folders of PATH;
    // the bare name when there is none, which then fails to start as a
    // program that is not installed does.
    std::string findOnPath (const char* name)
    {
        const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/local/bin:/usr/bin:/bin");

        for (const auto& folder : juce::StringArray::fromTokens (path, ":", {}))
        {
            const auto candidate = (folder.isEmpty() ? std::string (".") : folder.toStdString()) + "/" + name;
            struct stat status
            {
            };

            if (::stat (candidate.c_str(), &status) == 0 && S_ISREG (status.st_mode) && ::access (candidate.c_str(), X_OK) == 0)
                return candidate;
        }

        return name;
    }

    // Everything below runs in a child of fork and uses only calls that are
    // safe there (no allocation, no locks).
    void closeDescriptorsAboveStandardError()
    {
        if (::close_range (3, ~0u, 0) == 0)
            return;

        // A kernel without close_range: every descriptor number up to the limit.
        constexpr rlim_t largestNumberTried = 1 << 20;
        struct rlimit limit
        {
        };
        const auto last = ::getrlimit (RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < largestNumberTried ? limit.rlim_cur : largestNumberTried;

        for (rlim_t descriptor = 3; descriptor < last; ++descriptor)
            ::close ((int) descriptor);
    }

    // The host may block or ignore signals; the program starts as if
    // started from a terminal.
    void resetSignals()
    {
        sigset_t none;
        ::sigemptyset (&none);
        ::sigprocmask (SIG_SETMASK, &none, nullptr);

        struct sigaction byDefault
        {
        };
        byDefault.sa_handler = SIG_DFL;
        ::sigemptyset (&byDefault.sa_mask);

        for (int signal = 1; signal < NSIG; ++signal)
            ::sigaction (signal, &byDefault, nullptr);
    }

    // The child of the host starts a session of its own, forks the program's
    // process and ends at once: the program is then nobody's child but the
    // system's, which collects it when it ends.
    [[noreturn]] void runDetached (const char* program, char* const* arguments)
    {
        ::setsid();

        const auto grandchild = ::fork();

        if (grandchild != 0)
            ::_exit (grandchild < 0 ? 1 : 0);

        const auto nullDevice = ::open ("/dev/null", O_RDWR);

        if (nullDevice < 0)
            ::_exit (127);

        for (int standard = 0; standard <= 2; ++standard)
            if (nullDevice != standard)
                ::dup2 (nullDevice, standard);

        closeDescriptorsAboveStandardError();
        resetSignals();
        ::execve (program, arguments, environ);
        ::_exit (127);
    }

    // True once the intermediate child has started the program's process.
    bool startDetached (const std::string& program, const juce::StringArray& arguments)
    {
        std::vector<std::string> argumentTexts;

        for (const auto& argument : arguments)
            argumentTexts.push_back (argument.toStdString());

        std::vector<char*> argumentVector;

        for (auto& text : argumentTexts)
            argumentVector.push_back (text.data());

        argumentVector.push_back (nullptr);

        const auto child = ::fork();

        if (child < 0)
            return false;

        if (child == 0)
            runDetached (program.c_str(), argumentVector.data());

        int status = 0;

        while (::waitpid (child, &status, 0) < 0)
        {
            // A host that ignores SIGCHLD has its children collected by the
            // system: the child has ended, and nothing tells how.
            if (errno != EINTR)
                return errno == ECHILD;
        }

        return WIFEXITED (status) && WEXITSTATUS (status) == 0;
    }
} // namespace

bool DesktopOpener::openAddress (const juce::URL& address)
{
    return startOpener (address.isLocalFile() ? address.getLocalFile().getFullPathName() : address.toString (true));
}

bool DesktopOpener::revealInFileBrowser (const juce::File& fileOrFolder)
{
    const auto folder = fileOrFolder.isDirectory() ? fileOrFolder : fileOrFolder.getParentDirectory();
    return folder.isDirectory() && startOpener (folder.getFullPathName());
}

// The argument goes into xdg-open's argument vector as it is. One that
// starts with "-" would be taken for an option; paths here are absolute and
// addresses start with their scheme, so such a one is refused.
bool DesktopOpener::startOpener (const juce::String& pathOrAddress)
{
    if (pathOrAddress.isEmpty() || pathOrAddress.startsWithChar ('-'))
        return false;

    return startDetached (findOnPath ("xdg-open"), juce::StringArray { "xdg-open", pathOrAddress });
}

#endif
} // namespace vorn
