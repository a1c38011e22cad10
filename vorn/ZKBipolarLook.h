#pragma once

#include "vorn/ZKLook.h"

namespace vorn
{
// The main look for values centred on zero: knobs whose arc grows from the top,
// and horizontal random-range sliders drawn as a bar growing from the middle.
class ZKBipolarLook : public ZKLook
{
public:
    explicit ZKBipolarLook (const float* uiScale);

    float centreAngle = juce::MathConstants<float>::twoPi;
};
} // namespace vorn
