/*
 * Builds and shows the pop-up list of a FileBrowsingList. Entry index i becomes item id i + 1,
 * since a menu result of 0 means nothing was chosen.
 */
#include "vorn/kit/dialogs/FileListMenu.h"

#include "vorn/kit/dialogs/WindowDialog.h"

namespace vorn
{
juce::PopupMenu createFileListMenu (const FileBrowsingList& files, int currentIndex, juce::Colour currentColour)
{
    juce::PopupMenu menu;
    const auto& names = files.getNames();

    for (int index = 0; index < names.size(); ++index)
    {
        if (index == currentIndex)
            menu.addColouredItem (index + 1, names[index], currentColour, true, false);
        else
            menu.addItem (index + 1, names[index], true, false);
    }

    return menu;
}

void showFileListMenu (juce::PopupMenu menu,
                       const FileBrowsingList& files,
                       juce::Component& target,
                       juce::Component& owner,
                       std::function<void (const juce::File&)> onChosen)
{
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&target)
                             .withParentComponent (findDialogArea (&owner))
                             .withDeletionCheck (owner)
                             .withItemThatMustBeVisible (1)
                             .withMinimumWidth (40)
                             .withMaximumNumColumns (4);

    // The list is captured by value, so result - 1 indexes the entries the menu showed. The
    // SafePointer check stops onChosen once the owner is deleted. The range check drops 0
    // (dismissed) and any id past the list.
    menu.showMenuAsync (options, [safeOwner = juce::Component::SafePointer<juce::Component> (&owner), files, onChosen = std::move (onChosen)] (int result)
                        {
                            if (safeOwner != nullptr && juce::isPositiveAndBelow (result - 1, files.size()))
                                onChosen (files.getFile (result - 1)); });
}
} // namespace vorn
