#pragma once

#include "vorn/kit/ParameterGraphicalDisplay.h"

namespace vorn
{
// Shows a part's filter mode (low-pass, high-pass, band-pass, notch: the
// order of the Filter_Mode values) as a curve icon in the given colour.
class FilterModeDisplay : public ParameterGraphicalDisplay
{
public:
    // Builds the four icons in the colour (replacing any built before) and
    // shows the one for the value.
    void updateDisplay (float value, juce::Colour colour) override;
};
} // namespace vorn
