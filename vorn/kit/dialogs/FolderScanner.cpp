/*
 * Runs one low-priority thread that serves folder requests by number. list bumps requested; the
 * thread takes the latest number, reads that folder, and keeps the result only if no newer request
 * came meanwhile. handleAsyncUpdate then passes the result to onListed on the message thread. A
 * newer request abandons a read under way through the stop check given to listFolderEntries.
 */
#include "vorn/kit/dialogs/FolderScanner.h"

#include <utility>

namespace vorn
{
namespace
{
    constexpr int longestWaitForTheListingToStopMs = 10000;
}

FolderScanner::FolderScanner (const juce::String& wildcard, std::function<void (const juce::File&, Listing)> whenListed)
    : juce::Thread ("Folder listing"),
      filter (wildcard, "*", {}),
      onListed (std::move (whenListed))
{
    startThread (juce::Thread::Priority::low);
}

// A listing stops at its next entry once asked to.
FolderScanner::~FolderScanner()
{
    signalThreadShouldExit();
    notify();
    // notify wakes a thread waiting for a request so it sees the exit flag. cancelPendingUpdate
    // then drops any handover still queued.
    stopThread (longestWaitForTheListingToStopMs);
    cancelPendingUpdate();
}

void FolderScanner::list (const juce::File& folder)
{
    {
        const juce::ScopedLock locked (lock);
        requestedFolder = folder;
        ++requested;
    }

    notify();
}

bool FolderScanner::takeRequest (juce::File& folder, int& number)
{
    const juce::ScopedLock locked (lock);
    number = requested.load();

    if (number == taken)
        return false;

    folder = requestedFolder;
    taken = number;
    return true;
}

void FolderScanner::run()
{
    while (! threadShouldExit())
    {
        juce::File folder;
        int number = 0;

        if (! takeRequest (folder, number))
        {
            // Sleeps until list or the destructor notifies.
            wait (-1);
            continue;
        }

        auto entries = listFolderEntries (folder, filter, [this, number]
                                          { return threadShouldExit() || requested.load() != number; });

        if (requested.load() != number)
            continue;

        {
            const juce::ScopedLock locked (lock);
            listedFolder = folder;
            listed = std::move (entries);
            listedNumber = number;
        }

        triggerAsyncUpdate();
    }
}

void FolderScanner::handleAsyncUpdate()
{
    juce::File folder;
    Listing entries;

    {
        const juce::ScopedLock locked (lock);

        // A result older than the latest request, or one already handed over, is dropped. For
        // example, after list(A) then list(B), A's listing has number 1 while requested is 2, so
        // it never reaches onListed.
        if (listedNumber != requested.load() || listedNumber == handedOver)
            return;

        folder = listedFolder;
        entries = std::move (listed);
        listed = {};
        handedOver = listedNumber;
    }

    if (onListed != nullptr)
        onListed (folder, std::move (entries));
}
} // namespace vorn
