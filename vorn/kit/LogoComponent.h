#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vorn
{
// Shows one vector image, built from embedded SVG data, fitted into its
// bounds (centred unless the owner sets another placement).
class LogoComponent : public juce::Component
{
public:
    LogoComponent (const void* svgData, size_t svgSize);
    ~LogoComponent() override;

    void setPlacement (juce::RectanglePlacement newPlacement);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::unique_ptr<juce::Drawable> logoDrawable;
    juce::RectanglePlacement placement { juce::RectanglePlacement::centred };
};
} // namespace vorn
