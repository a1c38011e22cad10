#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

// Helpers of the look tests: snapshots of components, drawing into images and
// colour comparisons with a tolerance for antialiasing and rounding.
namespace looktest
{
// With TESSARON_SNAPSHOT_DIR set, writes the image there as a PNG so that the
// drawing can be looked at.
inline void save (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("TESSARON_SNAPSHOT_DIR", {});

    if (folder.isEmpty() || name.isEmpty())
        return;

    juce::FileOutputStream stream (juce::File (folder).getChildFile (name + ".png"));
    stream.setPosition (0);
    stream.truncate();
    juce::PNGImageFormat().writeImageToStream (image, stream);
}

// Renders the component as it would appear on screen, on a transparent ground.
inline juce::Image snapshot (juce::Component& component, const juce::String& name = {})
{
    auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    save (image, name);
    return image;
}

// An image of the given size, cleared to transparent, for drawing calls.
inline juce::Image blankImage (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true);
}

inline bool isNear (juce::Colour actual, juce::Colour expected, int tolerance = 3)
{
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance
           && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
           && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance
           && std::abs (actual.getAlpha() - expected.getAlpha()) <= tolerance;
}

// A gtest assertion that names the pixel and both colours when they differ.
inline ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 3)
{
    const auto actual = image.getPixelAt (x, y);

    if (isNear (actual, expected, tolerance))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.toDisplayString (true)
                                         << ", expected " << expected.toDisplayString (true);
}

// The smallest rectangle holding every pixel that is not fully transparent.
inline juce::Rectangle<int> paintedBounds (const juce::Image& image)
{
    juce::Rectangle<int> bounds;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                          : bounds.getUnion (juce::Rectangle<int> (x, y, 1, 1));

    return bounds;
}

inline bool isBlank (const juce::Image& image)
{
    return paintedBounds (image).isEmpty();
}
} // namespace looktest
