/*
 * Draws one SVG image fitted into the bounds by the chosen placement; unreadable data leaves
 * nothing to draw.
 */
#include "vorn/kit/LogoComponent.h"

namespace vorn
{
LogoComponent::LogoComponent (const void* svgData, size_t svgSize)
    : logoDrawable (juce::Drawable::createFromImageData (svgData, svgSize))
{
    // Not opaque, because the fitted image may leave parts of the bounds uncovered.
    setOpaque (false);
}

LogoComponent::~LogoComponent() = default;

void LogoComponent::setPlacement (juce::RectanglePlacement newPlacement)
{
    placement = newPlacement;
    repaint();
}

void LogoComponent::paint (juce::Graphics& g)
{
    if (logoDrawable != nullptr)
        logoDrawable->drawWithin (g, getLocalBounds().toFloat(), placement, 1.0f);
}

void LogoComponent::resized() {}
} // namespace vorn
