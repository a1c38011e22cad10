#include "tests/ThemeColours.h"
#include "tests/vorn/kit/LookTestSupport.h"
#include "vorn/kit/ZKLook.h"

using looktest::pixelIs;

namespace
{
class BrowserDrawing : public ::testing::Test
{
protected:
    float uiScale = 1.0f;
    vorn::ZKLook look { &uiScale };
};

const auto light = theme::lightText;
const auto dark = theme::controlBackground;
} // namespace

// A light slot inside a dark border that is 1 pixel wide only when the bar is
// thicker than 15 pixels, and a dark thumb 1 pixel inside the slot.
TEST_F (BrowserDrawing, ScrollBarSlotAndThumb)
{
    EXPECT_EQ (look.getDefaultScrollbarWidth(), 8);

    struct Probe
    {
        int x, y;
        juce::Colour colour;
    };

    struct Case
    {
        const char* name;
        bool vertical;
        int width, height, thumbStart, thumbSize;
        std::vector<Probe> probes;
    };

    const std::vector<Case> cases {
        // slot (0, 0, 8, 100) corners 4; thumb (1, 21, 6, 28) corners 3
        { "vertical_8", true, 8, 100, 20, 30, { { 0, 50, light }, { 3, 30, dark }, { 3, 15, light }, { 3, 55, light }, { 0, 0, dark } } },
        // slot (1, 1, 18, 98); thumb (2, 22, 16, 26) corners 8
        { "vertical_20", true, 20, 100, 20, 30, { { 0, 50, dark }, { 1, 50, light }, { 1, 60, light }, { 4, 35, dark }, { 10, 19, light } } },
        // slot (0, 0, 100, 8); thumb (41, 1, 18, 6) corners 3
        { "horizontal_8", false, 100, 8, 40, 20, { { 80, 0, light }, { 50, 3, dark }, { 30, 3, light }, { 65, 3, light } } },
        { "no_thumb", true, 8, 100, 20, 0, { { 3, 30, light }, { 3, 50, light } } },
    };

    for (const auto& c : cases)
    {
        juce::ScrollBar bar (c.vertical);
        bar.setBounds (0, 0, c.width, c.height);
        auto image = looktest::blankImage (c.width, c.height);
        {
            juce::Graphics g (image);
            look.drawScrollbar (g, bar, 0, 0, c.width, c.height, c.vertical, c.thumbStart, c.thumbSize, false, false);
        }
        looktest::save (image, juce::String ("scrollbar_") + c.name);

        for (const auto& p : c.probes)
            EXPECT_TRUE (pixelIs (image, p.x, p.y, p.colour)) << c.name;
    }
}

// A light odd-sized square with a dark outline: a minus for an open item, a
// plus for a closed one.
TEST_F (BrowserDrawing, TreePlusMinusBox)
{
    struct Case
    {
        int area, boxSize, offset;
    };

    for (const auto& c : { Case { 20, 11, 4 }, Case { 10, 7, 1 }, Case { 12, 9, 1 }, Case { 40, 11, 14 } })
    {
        for (const auto isOpen : { true, false })
        {
            auto image = looktest::blankImage (c.area, c.area);
            {
                juce::Graphics g (image);
                look.drawTreeviewPlusMinusBox (g, juce::Rectangle<float> (0.0f, 0.0f, (float) c.area, (float) c.area), juce::Colours::white, isOpen, false);
            }
            looktest::save (image, "tree_box_" + juce::String (c.area) + (isOpen ? "_open" : "_closed"));

            const auto label = juce::String (c.area) + (isOpen ? " open" : " closed");
            EXPECT_EQ (looktest::paintedBounds (image), juce::Rectangle<int> (c.offset, c.offset, c.boxSize, c.boxSize)) << label;

            const auto half = c.boxSize / 2;
            const auto x = c.offset;
            const auto y = c.offset;
            EXPECT_TRUE (pixelIs (image, x, y, dark)) << label;
            EXPECT_TRUE (pixelIs (image, x + half, y + half, dark)) << label << ": centre of the sign";
            EXPECT_TRUE (pixelIs (image, x + half - 1, y + half, dark)) << label << ": horizontal bar";
            if (c.boxSize - (half + 1) >= 4)
            {
                EXPECT_TRUE (pixelIs (image, x + 1, y + half, light)) << label << ": beyond the bar";
            }
            EXPECT_TRUE (pixelIs (image, x + half, y + half - 1, isOpen ? light : dark)) << label << ": vertical bar";
            EXPECT_TRUE (pixelIs (image, x + 1, y + 1, light)) << label;
        }
    }
}

// Tabs at the top are plain rectangles; elsewhere they slant and overhang by 4
// pixels on the side facing the tabbed content.
TEST_F (BrowserDrawing, TabShapes)
{
    using Bar = juce::TabbedButtonBar;

    struct Case
    {
        Bar::Orientation orientation;
        float left, top, right, bottom; // how far the shape reaches beyond the active area
    };

    for (const auto& c : { Case { Bar::TabsAtTop, 0, 0, 0, 0 }, Case { Bar::TabsAtBottom, 4, 4, 4, 0 }, Case { Bar::TabsAtLeft, 0, 4, 4, 4 }, Case { Bar::TabsAtRight, 4, 4, 0, 4 } })
    {
        Bar bar (c.orientation);
        bar.setLookAndFeel (&look);
        bar.addTab ("A", juce::Colours::blue, -1);
        bar.setBounds (0, 0, 200, 200);
        auto& button = *bar.getTabButton (0);
        const auto area = button.getActiveArea().toFloat();

        juce::Path shape;
        look.createTabButtonShape (button, shape, false, false);
        const auto bounds = shape.getBounds();

        // Rounding the corners pulls the extreme points in by less than the radius.
        EXPECT_NEAR (bounds.getX(), -c.left, c.left > 0 ? 3.0f : 0.01f) << c.orientation;
        EXPECT_NEAR (bounds.getY(), -c.top, c.top > 0 ? 3.0f : 0.01f) << c.orientation;
        EXPECT_NEAR (bounds.getRight(), area.getWidth() + c.right, c.right > 0 ? 3.0f : 0.01f) << c.orientation;
        EXPECT_NEAR (bounds.getBottom(), area.getHeight() + c.bottom, c.bottom > 0 ? 3.0f : 0.01f) << c.orientation;
        EXPECT_FALSE (shape.contains (0.3f, 0.3f) && c.orientation == Bar::TabsAtTop) << "rounded corner";
        bar.setLookAndFeel (nullptr);
    }
}

// The front tab keeps its colour, a back tab is darkened to brightness 0.7;
// each gets a line along its bottom in its outline colour, at half alpha when
// the tab is disabled.
TEST_F (BrowserDrawing, TabFillAndBottomLine)
{
    const juce::Colour tabColour { 0xff2060c0 };
    const juce::Colour frontLine { 0xff00ff00 };
    const juce::Colour backLine { 0xffff0000 };
    look.setColour (juce::TabbedButtonBar::frontOutlineColourId, frontLine);
    look.setColour (juce::TabbedButtonBar::tabOutlineColourId, backLine);

    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    bar.setLookAndFeel (&look);
    bar.addTab ("ONE", tabColour, -1);
    bar.addTab ("TWO", tabColour, -1);
    bar.setCurrentTabIndex (0);

    for (const auto enabled : { true, false })
    {
        for (auto i : { 0, 1 })
        {
            auto& button = *bar.getTabButton (i);
            button.setEnabled (enabled);
            button.setBounds (0, 0, 60, 20);

            juce::Path shape;
            look.createTabButtonShape (button, shape, false, false);
            const auto height = button.getActiveArea().getHeight();
            auto image = looktest::blankImage (60, height + 1);
            {
                juce::Graphics g (image);
                look.fillTabButtonShape (button, g, shape, false, false);
            }
            looktest::save (image, "tab_" + juce::String (i) + (enabled ? "" : "_disabled"));

            const auto isFront = i == 0;
            const auto label = juce::String (isFront ? "front" : "back") + (enabled ? "" : " disabled");
            EXPECT_TRUE (pixelIs (image, 30, height / 2, isFront ? tabColour : tabColour.withMultipliedBrightness (0.7f))) << label;

            // The 1-pixel line is centred on the bottom edge: half of it covers the row below.
            const auto line = (isFront ? frontLine : backLine).withMultipliedAlpha (enabled ? 1.0f : 0.5f);
            EXPECT_TRUE (pixelIs (image, 30, height, line.withMultipliedAlpha (0.5f), 8)) << label;
        }
    }

    bar.setLookAndFeel (nullptr);
}
