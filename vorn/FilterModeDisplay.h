#pragma once

#include "vorn/ParameterGraphicalDisplay.h"

namespace vorn
{
// Shows a part's filter mode (low-pass, high-pass, band-pass, notch) as a
// curve icon in the given colour.
class FilterModeDisplay : public ParameterGraphicalDisplay
{
public:
    void updateDisplay (float value, juce::Colour colour) override;
};
} // namespace vorn
