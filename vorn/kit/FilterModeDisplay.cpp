#include "vorn/kit/FilterModeDisplay.h"

#include "TessaronResources.h"

namespace vorn
{
namespace
{
    struct EmbeddedImage
    {
        const char* data;
        int size;
    };

    // In the order of the Filter_Mode values.
    const EmbeddedImage filterModeImages[] = {
        { TessaronResources::filter_lowpass_svg, TessaronResources::filter_lowpass_svgSize },
        { TessaronResources::filter_highpass_svg, TessaronResources::filter_highpass_svgSize },
        { TessaronResources::filter_bandpass_svg, TessaronResources::filter_bandpass_svgSize },
        { TessaronResources::filter_notch_svg, TessaronResources::filter_notch_svgSize },
    };
} // namespace

void FilterModeDisplay::updateDisplay (float value, juce::Colour colour)
{
    // A second call recolours the icons rather than adding a second set,
    // which indices beyond the modes would then show.
    drawables.clear();

    for (const auto& image : filterModeImages)
    {
        auto drawable = juce::Drawable::createFromImageData (image.data, (size_t) image.size);

        if (drawable == nullptr)
            drawable = std::make_unique<juce::DrawableComposite>(); // keeps the indices in step

        drawable->replaceColour (juce::Colours::white, colour);
        addDrawable (std::move (drawable));
    }

    currentIndex.store (juce::roundToInt (value));
    repaint();
}
} // namespace vorn
