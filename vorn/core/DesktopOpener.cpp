#include "vorn/core/DesktopOpener.h"

#include <algorithm>

namespace vorn
{
DesktopOpener::~DesktopOpener()
{
    forgetEndedOpeners();
}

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
    forgetEndedOpeners();

    if (pathOrAddress.isEmpty() || pathOrAddress.startsWithChar ('-'))
        return false;

    auto opener = std::make_unique<juce::ChildProcess>();

    if (! opener->start (juce::StringArray { "xdg-open", pathOrAddress }, 0))
        return false;

    openers.push_back (std::move (opener));
    return true;
}

#endif

// Asking whether a process still runs collects it once it has ended.
void DesktopOpener::forgetEndedOpeners()
{
    openers.erase (std::remove_if (openers.begin(), openers.end(), [] (const auto& opener)
                                   { return ! opener->isRunning(); }),
                   openers.end());
}
} // namespace vorn
