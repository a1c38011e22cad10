#pragma once

#include "vorn/core/FolderListing.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <vector>

namespace vorn
{
// Lists folders for a file browser on a thread of its own, so that the
// window never waits for a large or slow folder: each listing is read and
// sorted there (listFolderEntries) and handed to the message thread in one
// piece. A new request drops the one under way; only the listing of the
// latest request is ever handed over. Made, used and destroyed on the
// message thread.
class FolderScanner final : private juce::Thread,
                            private juce::AsyncUpdater
{
public:
    using Listing = std::vector<FolderEntry>;

    // onListed is called on the message thread with the folder of the latest
    // request and its entries.
    FolderScanner (const juce::String& wildcard, std::function<void (const juce::File&, Listing)> onListed);
    ~FolderScanner() override;

    void list (const juce::File& folder);

    // Whether the latest request's listing has not been handed over yet.
    bool isListing() const { return handedOver != requested; }

private:
    void run() override;
    void handleAsyncUpdate() override;
    bool takeRequest (juce::File& folder, int& number);

    const juce::WildcardFileFilter filter;
    const std::function<void (const juce::File&, Listing)> onListed;

    juce::CriticalSection lock;
    juce::File requestedFolder; // guarded by the lock
    std::atomic<int> requested { 0 };
    int taken = 0; // the listing thread's own
    int handedOver = 0; // the message thread's own

    // Guarded by the lock.
    juce::File listedFolder;
    Listing listed;
    int listedNumber = 0;

    JUCE_DECLARE_NON_COPYABLE (FolderScanner)
};
} // namespace vorn
