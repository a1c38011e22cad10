#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vorn
{
// The main look: the palette's dark theme, the embedded typeface for all text,
// the two embedded knob images, and menu fonts that follow the UI scale.
class ZKLook : public juce::LookAndFeel_V2
{
public:
    // uiScale points at the processor's UI scale, which outlives the look.
    explicit ZKLook (const float* uiScale);
    ~ZKLook() override;

protected:
    juce::Typeface::Ptr typeface;
    std::unique_ptr<juce::Drawable> knobBack;
    std::unique_ptr<juce::Drawable> knobFront;
    const float* uiScale;
};
} // namespace vorn
