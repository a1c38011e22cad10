/*
 * Paints dialog boxes in the message boxes' colours and lays their text buttons out from a row's
 * right end. One template does the layout for both overloads, so a list of buttons and an owned
 * array get the same placement.
 */
#include "vorn/kit/dialogs/DialogBoxDrawing.h"

namespace vorn
{
namespace
{
    constexpr int smallestButtonWidth = 80;

    template <typename Buttons>
    void placeInRow (juce::Rectangle<int> row, const Buttons& buttons, int gap)
    {
        for (auto* button : buttons)
        {
            button->changeWidthToFitText (row.getHeight());
            // A button narrower than the minimum still takes 80 pixels. For example, text needing
            // 52 pixels gets an 80-wide slot, and the row shrinks by 80 plus the gap before the
            // next button.
            button->setBounds (row.removeFromRight (juce::jmax (button->getWidth(), smallestButtonWidth)));
            row.removeFromRight (gap);
        }
    }
} // namespace

void paintDialogBoxFrame (juce::Graphics& g, const juce::Component& box)
{
    g.fillAll (box.findColour (juce::AlertWindow::backgroundColourId));
    g.setColour (box.findColour (juce::AlertWindow::outlineColourId));
    g.drawRect (box.getLocalBounds(), 1);
}

void placeButtonsFromRight (juce::Rectangle<int> row, std::initializer_list<juce::TextButton*> buttons, int gap)
{
    placeInRow (row, buttons, gap);
}

void placeButtonsFromRight (juce::Rectangle<int> row, const juce::OwnedArray<juce::TextButton>& buttons, int gap)
{
    placeInRow (row, buttons, gap);
}
} // namespace vorn
