#pragma once

#include <juce_core/juce_core.h>

namespace vorn
{
// Hands a web address or a folder to the desktop's own programs: the default
// browser, the file browser.
//
// On Linux it starts xdg-open with the path or address as one argument of its
// own, found on PATH, and no shell in between: whatever a folder's name holds
// (quotes, "$(...)", backquotes, a line break), it reaches xdg-open as it is
// and is never read as a command. The framework's own calls go through
// "/bin/sh -c" there. On Windows the framework's calls hand the path to the
// system's shell functions as one string, and are used as they are.
//
// On Linux xdg-open runs detached from the host: in a session of its own,
// started through a child that ends at once and is collected at once, so
// that xdg-open (and the browser it may run in the foreground for as long as
// the user keeps it) is never a child of the host and never left as one of
// its zombies. It gets standard input, output and error on /dev/null and no
// other of the host's descriptors, so that it holds none of the host's
// devices, sockets or display connection open after the host has closed
// them.
//
// Each call gives back whether a process was started for it (on Linux, one
// that xdg-open runs in, whether or not it is installed). It is used from
// one thread, the message thread.
class DesktopOpener
{
public:
    DesktopOpener() = default;

    // A local file's address is opened as its path; any other as its text.
    bool openAddress (const juce::URL& address);

    // Shows a folder in the file browser: the folder itself, or the folder
    // that holds a file. Nothing happens when there is no such folder.
    bool revealInFileBrowser (const juce::File& fileOrFolder);

private:
    bool startOpener (const juce::String& pathOrAddress);

    JUCE_DECLARE_NON_COPYABLE (DesktopOpener)
};
} // namespace vorn
