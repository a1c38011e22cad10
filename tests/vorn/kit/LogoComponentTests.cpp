#include "vorn/kit/LogoComponent.h"

#include <gtest/gtest.h>

namespace
{
// A solid 100 x 50 image, so that where it lands can be read from the pixels.
const char solidLogo[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">)"
                         R"(<rect x="0" y="0" width="100" height="50" fill="#FF0000"/></svg>)";

// The smallest rectangle holding every pixel painted more than half opaque.
juce::Rectangle<int> paintedArea (juce::Component& component)
{
    const auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    juce::Rectangle<int> area;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 128)
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });

    return area;
}

TEST (LogoComponent, FitsTheImageKeepingItsProportions)
{
    vorn::LogoComponent logo (solidLogo, sizeof (solidLogo) - 1);
    EXPECT_FALSE (logo.isOpaque());

    struct Case
    {
        int width, height;
        juce::RectanglePlacement placement;
        juce::Rectangle<int> expected;
    };

    const Case cases[] = {
        { 300, 100, juce::RectanglePlacement::centred, { 50, 0, 200, 100 } }, // wider: full height, centred across
        { 100, 300, juce::RectanglePlacement::centred, { 0, 125, 100, 50 } }, // taller: full width, centred down
        { 300, 100, juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid, { 0, 0, 200, 100 } },
        { 300, 100, juce::RectanglePlacement::xRight | juce::RectanglePlacement::yMid, { 100, 0, 200, 100 } },
        { 40, 20, juce::RectanglePlacement::centred, { 0, 0, 40, 20 } }, // smaller than the image
    };

    for (const auto& c : cases)
    {
        logo.setPlacement (c.placement);
        logo.setSize (c.width, c.height);
        EXPECT_EQ (paintedArea (logo), c.expected) << c.width << " x " << c.height;
    }
}

TEST (LogoComponent, DataThatIsNoImagePaintsNothing)
{
    const char notAnImage[] = "<svg";
    vorn::LogoComponent logo (notAnImage, sizeof (notAnImage) - 1);
    logo.setSize (100, 50);

    EXPECT_TRUE (paintedArea (logo).isEmpty());
}
} // namespace
