/*
 * Rounds the value to a mode index, stores it, and repaints.
 */
#include "vorn/FilterModeDisplay.h"

namespace vorn
{
void FilterModeDisplay::updateDisplay (float value, juce::Colour)
{
    currentIndex.store (juce::roundToInt (value));
    repaint();
}
} // namespace vorn
