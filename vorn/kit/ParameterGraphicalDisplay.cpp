/*
 * Shows one image from drawables, picked by a parameter's value. parameterChanged, on any thread,
 * rounds the value to an index and raises repaintPending only when the index changes. The
 * message-thread timer clears the flag and repaints, and paint reads the index and draws that
 * image. The release store of the flag pairs with the timer's acquire exchange, so an index stored
 * before the flag is visible once the flag is seen.
 */
#include "vorn/kit/ParameterGraphicalDisplay.h"

#include "vorn/kit/Palette.h"

namespace vorn
{
// The timer runs for the component's whole life, so a change shows on screen at most about one
// interval later.
ParameterGraphicalDisplay::ParameterGraphicalDisplay() { startTimer (repaintCheckIntervalMs); }

// The images go from the last to the first, as OwnedArray deletes them.
ParameterGraphicalDisplay::~ParameterGraphicalDisplay() = default;

void ParameterGraphicalDisplay::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    const auto height = getHeight();
    // The inner disc is inset by a sixth of the height and the ring under it by an eighth, so the
    // ring shows as a frame; the image sits a quarter in, plus two pixels.
    const auto innerDisc = bounds.reduced (height / 6).toFloat();

    g.setColour (palette::frame);
    g.fillEllipse (bounds.reduced (height / 8).toFloat());

    g.setColour (palette::controlBackground.withMultipliedBrightness (0.3f));
    g.fillEllipse (innerDisc);

    const auto index = currentIndex.load (std::memory_order_relaxed);

    // A value rounding outside the images (negative, or past the last) draws no image instead of
    // reading out of range.
    if (juce::isPositiveAndBelow (index, drawables.size()))
        drawables[index]->drawWithin (g, bounds.reduced (height / 4).reduced (2).toFloat(), juce::RectanglePlacement::xMid, 1.0f);

    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.15f),
                                                       0.0f,
                                                       juce::Colours::white.withAlpha (0.0f),
                                                       0.75f * (float) height));
    g.fillEllipse (innerDisc);
}

void ParameterGraphicalDisplay::parameterChanged (const juce::String&, float newValue)
{
    const auto newIndex = juce::roundToInt (newValue);

    // The exchange stores and compares in one step, so the flag is raised only for a real change:
    // values 2.4 and 1.6 both round to 2 and raise it once.
    if (currentIndex.exchange (newIndex, std::memory_order_relaxed) != newIndex)
        repaintPending.store (true, std::memory_order_release);
}

void ParameterGraphicalDisplay::addDrawable (std::unique_ptr<juce::Drawable> drawable)
{
    drawables.add (drawable.release());
}

void ParameterGraphicalDisplay::timerCallback()
{
    if (repaintPending.exchange (false, std::memory_order_acquire))
        repaint();
}
} // namespace vorn
