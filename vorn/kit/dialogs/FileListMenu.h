#pragma once

#include "vorn/core/FileBrowsingList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vorn
{
// The pop-up list of a preset or sound list: one item per entry, by the name
// the list shows (item id = index + 1), the current entry in the colour
// given. Message thread only.
juce::PopupMenu createFileListMenu (const FileBrowsingList& files, int currentIndex, juce::Colour currentColour);

// Shows the menu of these files below the target, inside the window that
// holds the owner (its dialog area), so that it goes with that window. The
// chosen item's file goes to onChosen: the file of the entry the menu
// showed, even if the list is read again while it is open. Nothing is
// called once the owner is gone.
void showFileListMenu (juce::PopupMenu menu,
                       const FileBrowsingList& files,
                       juce::Component& target,
                       juce::Component& owner,
                       std::function<void (const juce::File&)> onChosen);
} // namespace vorn
