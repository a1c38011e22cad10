// The editor drawn without a display: its colours, its strips' layout and
// the painting of the part buttons with their meters and selection.

#include "editor/SynthEngineComponent.h"
#include "editor/TessaronAudioProcessorEditor.h"
#include "tests/ThemeColours.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// An editor built straight from a processor without a host to show it, so painting and layout can
// be checked on images with no display.
class HeadlessEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<TessaronAudioProcessor>();
        editor = std::make_unique<TessaronAudioProcessorEditor> (*processor);
    }

    void TearDown() override
    {
        // The editor is built on a reference to the processor, so it is destroyed first.
        editor.reset();
        processor.reset();
    }

    // Part p's button painted alone into an image of the strip's size.
    juce::Image paintStrip (int part)
    {
        // The image reaches the strip's right and bottom edges, so the strip paints at its window
        // coordinates and probes can use those coordinates directly.
        const auto area = editor->layout.stripArea (part);
        juce::Image image (juce::Image::RGB, area.getRight(), area.getBottom(), true);
        juce::Graphics g (image);
        editor->paintPartButton (g, area, part);
        return image;
    }

    // The whole window painted at once, as when it opens.
    juce::Image paintEditor()
    {
        juce::Image image (juce::Image::RGB, editor->getWidth(), editor->getHeight(), true);
        juce::Graphics g (image);
        editor->paintEntireComponent (g, true);
        return image;
    }

    // The window's area repainted alone, as its peer does it: into an image
    // of the area's size whose origin is the area's corner.
    juce::Image paintAlone (juce::Rectangle<int> area)
    {
        juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
        juce::Graphics g (image);
        // A negative origin moves the area's corner to the image's corner: for an area at (100,
        // 40), the window pixel (100, 40) lands at (0, 0).
        g.setOrigin (-area.getPosition());
        editor->paintEntireComponent (g, true);
        return image;
    }

    // What a button or label shows, to name it when it fails.
    static juce::String textOf (const juce::Component& component)
    {
        if (auto* button = dynamic_cast<const juce::Button*> (&component))
            return button->getButtonText();

        if (auto* label = dynamic_cast<const juce::Label*> (&component))
            return label->getText();

        return {};
    }

    // The pixels where the area repainted alone differs from the full paint.
    static int differingPixels (const juce::Image& fullPaint, const juce::Image& alone, juce::Rectangle<int> area)
    {
        int count = 0;

        // Pixel (x, y) of the lone paint is compared with the pixel at the area's corner plus (x,
        // y) in the full paint.
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                count += fullPaint.getPixelAt (area.getX() + x, area.getY() + y) != alone.getPixelAt (x, y) ? 1 : 0;

        return count;
    }

    static void expectNear (juce::Colour actual, juce::Colour expected, const std::string& what)
    {
        // Blending can round a channel by one step, so one step of difference is allowed; alpha is
        // not compared.
        const auto close = [] (juce::uint8 a, juce::uint8 b)
        { return std::abs ((int) a - (int) b) <= 1; };
        EXPECT_TRUE (close (actual.getRed(), expected.getRed()) && close (actual.getGreen(), expected.getGreen())
                     && close (actual.getBlue(), expected.getBlue()))
            << what << ": " << actual.toDisplayString (false) << " against " << expected.toDisplayString (false);
    }

    std::unique_ptr<TessaronAudioProcessor> processor;
    std::unique_ptr<TessaronAudioProcessorEditor> editor;
};

TEST_F (HeadlessEditor, PartColoursAreTheBaseColoursLessSaturated)
{
    // The twelve base colours, one per part; the editor's colours keep their hue and brightness
    // and have four fifths of their saturation.
    const juce::uint32 bases[] = { 0xffe08970, 0xffe0c170, 0xffc7e070, 0xff8fe070, 0xff70e089, 0xff70e0c1,
                                   0xffe070d9, 0xffe070a1, 0xffe07770, 0xffe0af70, 0xffd9e070, 0xffa1e070 };

    for (int part = 0; part < numParts; ++part)
    {
        const auto base = juce::Colour (bases[part]);
        const auto colour = editor->partColours[(size_t) part];
        EXPECT_NEAR (colour.getHue(), base.getHue(), 0.002f) << part;
        EXPECT_NEAR (colour.getBrightness(), base.getBrightness(), 0.002f) << part;
        EXPECT_NEAR (colour.getSaturation(), base.getSaturation() * 0.8f, 0.004f) << part;
        EXPECT_EQ (colour.getAlpha(), 0xff) << part;
    }
}

TEST_F (HeadlessEditor, StripControlsSitInTheirStrip)
{
    using Rect = juce::Rectangle<int>;

    for (const int part : { 0, 5, 11 })
    {
        const auto& strip = editor->strips[(size_t) part];
        // Strips are 71 pixels wide from x = 4: part 5 starts at 359, part 11 at 785.
        const auto x = 4 + 71 * part;
        const std::pair<juce::Component*, Rect> cases[] = {
            { strip.levelKnob.get(), { x + 20, 333, 30, 30 } },
            { strip.ampLabel.get(), { x, 360, 71, 16 } },
            { strip.panKnob.get(), { x + 20, 389, 30, 30 } },
            { strip.panLabel.get(), { x, 416, 71, 16 } },
            { strip.muteButton.get(), { x + 9, 452, 16, 16 } },
            { strip.soloButton.get(), { x + 44, 452, 16, 16 } },
            { strip.partButton.get(), { x, 320, 71, 180 } },
            { strip.nameLabel.get(), { x, 472, 69, 16 } },
        };

        for (const auto& [component, bounds] : cases)
            EXPECT_EQ (component->getBounds(), bounds) << "part " << part << " " << component->getComponentID();

        // Knobs and switches lie in front of the part button, the labels behind it.
        auto& parent = *strip.partButton->getParentComponent();
        // A child's index in its parent gives its paint order: a higher index is painted later and
        // lies in front.
        const auto order = [&parent] (const juce::Component* c)
        { return parent.getIndexOfChildComponent (c); };
        EXPECT_GT (order (strip.levelKnob.get()), order (strip.partButton.get()));
        EXPECT_GT (order (strip.muteButton.get()), order (strip.partButton.get()));
        EXPECT_LT (order (strip.nameLabel.get()), order (strip.partButton.get()));
    }
}

TEST_F (HeadlessEditor, MeterShowsAsPartColourOverTheStrip)
{
    struct Case
    {
        float meter;
        float alpha;
    };

    // The cases pin the meter's alpha: 0.25 gives 0.3, 1 gives the ceiling 0.6, anything above 1
    // stays at 0.6 and anything below 0 shows nothing.
    const Case cases[] = { { 0.0f, 0.0f }, { 0.25f, 0.3f }, { 1.0f, 0.6f }, { 4.0f, 0.6f }, { -0.5f, 0.0f } };
    const int part = 3;
    // An unselected strip's inside is the control background at half brightness, and the meter
    // colour is laid over it.
    const auto inside = theme::controlBackground.withMultipliedBrightness (0.5f);
    // The probe sits 5 pixels in from the strip's left edge, clear of the frame and of the knobs
    // that start 20 pixels in.
    const auto probe = editor->layout.stripArea (part).getTopLeft() + juce::Point<int> (5, 120);

    for (const auto& c : cases)
    {
        // The meter value is written straight into the processor, where the painting reads it.
        processor->partMeters[(size_t) part] = c.meter;
        const auto expected = inside.overlaidWith (editor->partColours[(size_t) part].withAlpha (c.alpha));
        expectNear (paintStrip (part).getPixelAt (probe.x, probe.y), expected, "meter " + std::to_string (c.meter));
    }
}

TEST_F (HeadlessEditor, SelectedPartIsFramedInItsColour)
{
    // The frame is a darkened text colour; a selected strip overlays it with its part colour at
    // 0.6 alpha.
    const auto ring = theme::lightText.withMultipliedBrightness (0.1f);
    const auto area = editor->layout.stripArea (7);
    const auto framePoint = area.getTopLeft() + juce::Point<int> (1, 60);
    const auto insidePoint = area.getTopLeft() + juce::Point<int> (5, 120);

    editor->selectedPart = 7;
    auto image = paintStrip (7);
    // The outermost column stays black; the frame starts one pixel in, and near the bottom a band
    // shows the full part colour.
    expectNear (image.getPixelAt (area.getX(), 60 + area.getY()), juce::Colours::black, "edge");
    expectNear (image.getPixelAt (framePoint.x, framePoint.y), ring.overlaidWith (editor->partColours[7].withAlpha (0.6f)), "frame");
    expectNear (image.getPixelAt (insidePoint.x, insidePoint.y), theme::controlBackground.withMultipliedBrightness (0.9f), "inside");
    expectNear (image.getPixelAt (area.getCentreX(), area.getBottom() - 5), editor->partColours[7], "colour band");

    editor->selectedPart = 0;
    image = paintStrip (7);
    // Unselected, the frame shows without the part colour and the inside drops back from 0.9 to
    // 0.5 brightness.
    expectNear (image.getPixelAt (framePoint.x, framePoint.y), ring, "frame when not selected");
    expectNear (image.getPixelAt (insidePoint.x, insidePoint.y), theme::controlBackground.withMultipliedBrightness (0.5f), "inside when not selected");
}

TEST_F (HeadlessEditor, OpensOnTheStoredPartAndWritesTheSelectionBack)
{
    editor.reset();
    processor->selectedPart = 7;
    // The editor takes its selected part from the processor when it is built.
    editor = std::make_unique<TessaronAudioProcessorEditor> (*processor);

    EXPECT_EQ (editor->selectedPart, 7);
    EXPECT_EQ (editor->tabs.getCurrentTabIndex(), 7);
    // Before its first tick the strip shows the part's own name; part 3 is D#.
    EXPECT_EQ (editor->strips[3].nameLabel->getText(), "D#") << "until the first tick the strips show the part names";

    editor->buttonClicked (editor->strips[2].partButton.get());
    EXPECT_EQ (editor->selectedPart, 2);
    EXPECT_EQ (editor->tabs.getCurrentTabIndex(), 2);

    editor.reset();
    // The selection is written back to the processor when the editor is destroyed, so the next
    // window opens on part 2.
    EXPECT_EQ (processor->selectedPart, 2);
}

TEST_F (HeadlessEditor, TimerShowsTheProcessorsState)
{
    processor->soundNames.set (4, "Kick Deep");
    processor->presetManager.currentPresetName.set ("Night Set");
    processor->multiOutput = true;
    // One tick carries the processor's sound names, preset name and output mode into the labels;
    // the output level shows +0.00 dB at its default.
    editor->timerCallback();

    EXPECT_EQ (editor->strips[4].nameLabel->getText(), "Kick Deep");
    EXPECT_EQ (editor->presetBar.nameLabel->getText(), "Night Set");
    EXPECT_EQ (editor->topBar.routingButton->getButtonText(), "MULTI");
    EXPECT_EQ (editor->outAmp.valueLabel->getText(), "+0.00 dB");
}

// A button or caption that repaints alone (a button on hover or click) is
// drawn into an image whose origin is its own corner, as the window's peer
// does it; its pixels, the text above all, must be those of the full paint.
TEST_F (HeadlessEditor, TextRepaintedAloneLooksAsInTheFullPaint)
{
    // The current tab's panel belongs to the selected part, so its captions are among the texts
    // that are checked.
    auto& panel = dynamic_cast<SynthEngineComponent&> (*editor->tabs.getCurrentContentComponent());
    const auto& bar = editor->topBar;
    const std::initializer_list<juce::Component*> texts = {
        bar.triggerButton.get(), bar.controlsButton.get(), bar.presetsButton.get(), bar.copyButton.get(),
        bar.pasteButton.get(), bar.clearMutesButton.get(), bar.clearSolosButton.get(), bar.routingButton.get(),
        editor->sideLabels.randomLabel.get(), editor->outAmp.captionLabel.get(),
        panel.osc.carrierCaption.get(), panel.filter.cutoffCaption.get(), panel.ampEnv.attackCurveCaption.get(),
        panel.out.triggerProbabilityCaption.get()
    };

    for (const auto scale : { 1.0f, 1.25f, 1.5f, 2.0f })
    {
        processor->uiScale = scale;
        editor->applyUIScale();
        const auto fullPaint = paintEditor();

        for (auto* text : texts)
        {
            // Each text's bounds are turned into window coordinates, the area a lone repaint would
            // cover.
            const auto area = editor->getLocalArea (text, text->getLocalBounds());
            EXPECT_EQ (differingPixels (fullPaint, paintAlone (area), area), 0)
                << textOf (*text) << " at scale " << scale << ", area " << area.toString();
        }
    }
}

TEST_F (HeadlessEditor, ScaleIsATransformOfTheWholeContent)
{
    struct Case
    {
        float scale;
        int width, height;
    };

    // Width and height are 860 × 630 times the scale, with fractions dropped: 1.25 × 630 = 787.5
    // gives 787, and 1.75 × 630 = 1102.5 gives 1102.
    for (const auto& c : { Case { 1.0f, 860, 630 }, Case { 1.25f, 1075, 787 }, Case { 1.75f, 1505, 1102 }, Case { 3.0f, 2580, 1890 } })
    {
        processor->uiScale = c.scale;
        editor->applyUIScale();
        EXPECT_EQ (editor->getWidth(), c.width) << c.scale;
        EXPECT_EQ (editor->getHeight(), c.height) << c.scale;
        // The editor itself stays unscaled; only the content takes the scale transform, and its
        // bounds stay 860 × 630.
        EXPECT_TRUE (editor->getTransform().isIdentity()) << c.scale;
        EXPECT_EQ (editor->content.getTransform(), juce::AffineTransform::scale (c.scale)) << c.scale;
        EXPECT_EQ (editor->content.getBounds(), juce::Rectangle<int> (0, 0, 860, 630)) << c.scale;
    }
}
} // namespace
