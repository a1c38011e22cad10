/*
 * Badge base that stores the parameter's rounded value as an image index and owns the images;
 * paint draws nothing here, and subclasses show images through updateDisplay.
 */
#include "vorn/ParameterGraphicalDisplay.h"

namespace vorn
{
ParameterGraphicalDisplay::ParameterGraphicalDisplay() = default;

ParameterGraphicalDisplay::~ParameterGraphicalDisplay() = default;

void ParameterGraphicalDisplay::paint (juce::Graphics&) {}

void ParameterGraphicalDisplay::parameterChanged (const juce::String&, float newValue)
{
    // Rounds to the nearest index (1.6 gives 2); the atomic store lets listener calls come from
    // any thread.
    currentIndex.store (juce::roundToInt (newValue));
}

void ParameterGraphicalDisplay::addDrawable (std::unique_ptr<juce::Drawable> drawable)
{
    // The owned array takes over the released pointer.
    drawables.add (drawable.release());
}
} // namespace vorn
