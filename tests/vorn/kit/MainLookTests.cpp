/*
 * Checks the main look and feel by drawing with it: fonts, popup-menu sizes and drawing, and the
 * look of buttons, the combo box, the slider text box and labels, comparing chosen pixels with
 * theme colours within a small tolerance. The MainLook fixture installs the look as the default
 * for each test and removes it afterwards. The look reads the UI scale through a pointer to the
 * fixture's uiScale, so a test changes the scale by assigning to that field. One test checks that
 * the transparent look paints nothing but a linear slider's thumb. Others check focus, toggling
 * and copied images for buttons and labels from the control factories.
 */
#include "TessaronResources.h"
#include "tests/ThemeColours.h"
#include "tests/vorn/kit/LookTestSupport.h"
#include "vorn/kit/ControlFactories.h"
#include "vorn/kit/ZKLook.h"
#include "vorn/kit/ZKTransparentLook.h"

using looktest::pixelIs;

namespace
{
// Installs the look as the process-wide default for one test, as the editor
// does, so that text is drawn in the embedded typeface.
class MainLook : public ::testing::Test
{
protected:
    // Installs the look process-wide, so that fonts made without a component resolve through it.
    MainLook() { vorn::ZKLook::makeDefaultLook (look); }

    // The default is cleared here, before the look member is destroyed after this body, and the
    // typeface cache is emptied so that later tests do not inherit the embedded face.
    ~MainLook() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    // Declared before look, so it exists when look takes its address.
    float uiScale = 1.0f;
    vorn::ZKLook look { &uiScale };
};

// Loads the embedded font data and returns the typeface's name, which every font must resolve to.
juce::String embeddedTypefaceName()
{
    return juce::Typeface::createSystemTypefaceFor (TessaronResources::roboto_medium_ttf,
                                                    (size_t) TessaronResources::roboto_medium_ttfSize)
        ->getName();
}

// The brightest red and green channels of the pixels inside the rectangle.
juce::Colour brightestChannels (const juce::Image& image, juce::Rectangle<int> area)
{
    // Antialiased text has few full-strength pixels, so the maximum over the area stands for the
    // text colour; blue is left at 0 because no check reads it.
    juce::uint8 red = 0, green = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            red = juce::jmax (red, image.getPixelAt (x, y).getRed());
            green = juce::jmax (green, image.getPixelAt (x, y).getGreen());
        }

    return juce::Colour (red, green, (juce::uint8) 0);
}
} // namespace

TEST_F (MainLook, EveryFontIsTheEmbeddedTypeface)
{
    const auto name = embeddedTypefaceName();
    EXPECT_TRUE (name.containsIgnoreCase ("Roboto")) << name;

    // Even a request for a named serif face in bold italic resolves to the embedded typeface.
    for (const auto& font : { juce::Font (12.0f), juce::Font (10.0f, juce::Font::bold), juce::Font ("Serif", 20.0f, juce::Font::italic | juce::Font::bold) })
        EXPECT_EQ (font.getTypefacePtr()->getName(), name) << font.toString();
}

// Menu fonts and item sizes follow the UI scale; an explicit standard item
// height bounds the item and its font.
TEST_F (MainLook, PopupMenuMetricsFollowTheScale)
{
    struct Case
    {
        float scale;
        int standardHeight;
        float fontHeight;
        int itemHeight;
        int separatorHeight;
        float measuringFontHeight;
    };

    // Without a standard height, the font is 14 and the item 18 times the scale, such as 21 and 27
    // at 1.5. A standard height of 24 fixes the item at 24 and the separator at 12. At scale 2 the
    // width is then measured with a font of 24 / 1.3 * 2 ≈ 36.9.
    for (const auto& c : { Case { 1.0f, 0, 14.0f, 18, 10, 14.0f }, Case { 1.5f, 0, 21.0f, 27, 10, 21.0f }, Case { 2.0f, 0, 28.0f, 36, 10, 28.0f }, Case { 1.0f, 24, 14.0f, 24, 12, 14.0f }, Case { 2.0f, 24, 28.0f, 24, 12, 24.0f / 1.3f * 2.0f } })
    {
        // The look reads this field through its pointer, so the change applies to the next call.
        uiScale = c.scale;
        EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), c.fontHeight) << "scale " << c.scale;

        int width = 0, height = 0;
        look.getIdealPopupMenuItemSize ("SAVE PRESET", false, c.standardHeight, width, height);
        EXPECT_EQ (height, c.itemHeight) << "scale " << c.scale;
        const auto textWidth = (int) std::ceil (juce::Font (c.measuringFontHeight).getStringWidthFloat ("SAVE PRESET"));
        // The ideal width is the text width rounded up plus one item height on each side, which is
        // the text width plus 36 at scale 1.
        EXPECT_EQ (width, textWidth + 2 * c.itemHeight) << "scale " << c.scale << ", standard height " << c.standardHeight;

        // In every case a separator is 50 wide, with its height taken from the case.
        look.getIdealPopupMenuItemSize ({}, true, c.standardHeight, width, height);
        EXPECT_EQ (width, 50);
        EXPECT_EQ (height, c.separatorHeight);
    }
}

// A flat dark menu inside a 2-pixel frame, the highlighted item inverted, and
// scroll arrows in light text.
TEST_F (MainLook, PopupMenuDrawing)
{
    auto image = looktest::blankImage (120, 60);
    {
        juce::Graphics g (image);
        look.drawPopupMenuBackground (g, 120, 60);
        look.drawPopupMenuItem (g, { 2, 2, 116, 18 }, false, true, true, false, false, "UNDO", {}, nullptr, nullptr);
        // Graphics origins add up: the down arrow is drawn at (0, 40) and, after the second call,
        // the up arrow at (60, 40).
        g.setOrigin (0, 40);
        look.drawPopupMenuUpDownArrow (g, 40, 16, false);
        g.setOrigin (60, 0);
        look.drawPopupMenuUpDownArrow (g, 40, 16, true);
    }
    looktest::save (image, "popup_menu");

    // Columns 0 and 1 are the 2-pixel frame, and the menu background starts at column 2.
    EXPECT_TRUE (pixelIs (image, 0, 30, theme::frame));
    EXPECT_TRUE (pixelIs (image, 1, 30, theme::frame));
    EXPECT_TRUE (pixelIs (image, 2, 30, theme::controlBackground));
    EXPECT_TRUE (pixelIs (image, 110, 30, theme::controlBackground));
    EXPECT_TRUE (pixelIs (image, 110, 10, theme::lightText)) << "highlighted item bar";

    // Down arrow: (15.2, 4.8), (24.8, 4.8), (20, 9.6); up arrow: mirrored.
    EXPECT_TRUE (pixelIs (image, 19, 40 + 6, theme::lightText));
    // Row 11 lies below the down arrow's tip at 9.6, so it stays unpainted; the up arrow spans
    // rows 6.4 to 11.2, so row 8 is inside it and row 3 above it.
    EXPECT_FALSE (pixelIs (image, 19, 40 + 11, theme::lightText));
    EXPECT_TRUE (pixelIs (image, 60 + 19, 40 + 8, theme::lightText));
    EXPECT_FALSE (pixelIs (image, 60 + 19, 40 + 3, theme::lightText));
}

// A flat framed button that sinks while pressed or on, with its text in the
// on colour; a disabled button's text is at half alpha.
TEST_F (MainLook, TextButtonStates)
{
    const juce::Colour onColour { 0xffff2020 };
    // The sunken fill is the control background at 80% brightness.
    const auto sunkenFill = theme::controlBackground.withMultipliedBrightness (0.8f);

    struct Case
    {
        const char* name;
        juce::Button::ButtonState state;
        bool toggledOn, enabled;
        juce::Colour edge, ring, fill;
        bool textInOnColour;
    };

    for (const auto& c : {
             // Pressed and on look alike, with a black edge, a frame-coloured ring and the sunken
             // fill; idle and disabled keep the frame edge and a flat fill.
             Case { "idle", juce::Button::buttonNormal, false, true, theme::frame, theme::controlBackground, theme::controlBackground, false },
             Case { "pressed", juce::Button::buttonDown, false, true, juce::Colours::black, theme::frame, sunkenFill, true },
             Case { "on", juce::Button::buttonNormal, true, true, juce::Colours::black, theme::frame, sunkenFill, true },
             Case { "disabled", juce::Button::buttonNormal, false, false, theme::frame, theme::controlBackground, theme::controlBackground, false } })
    {
        auto button = vorn::createTextButton ("PLAY", onColour);
        button->setBounds (0, 0, 60, 20);
        button->setToggleState (c.toggledOn, juce::dontSendNotification);
        button->setEnabled (c.enabled);
        button->setState (c.state);
        const auto image = looktest::snapshot (*button, juce::String ("text_button_") + c.name);

        // Columns 0, 1 and 2 on the middle row hold the edge, the ring and the fill.
        EXPECT_TRUE (pixelIs (image, 0, 10, c.edge)) << c.name;
        EXPECT_TRUE (pixelIs (image, 1, 10, c.ring)) << c.name;
        EXPECT_TRUE (pixelIs (image, 2, 10, c.fill)) << c.name;

        const auto text = brightestChannels (image, { 10, 4, 40, 12 });
        const auto expected = c.textInOnColour ? onColour : theme::lightText;
        const auto brightness = c.enabled ? 1.0f : 0.5f;
        // The text's red must lie between 80% and 110% plus 30 of the expected red times
        // brightness, above 204 and below 310.5 for the on colour. The green bound catches text in
        // the wrong colour, and the on colour's green of 32 allows at most 65.2.
        EXPECT_GT (text.getRed(), expected.getRed() * brightness * 0.8f) << c.name;
        EXPECT_LT (text.getRed(), expected.getRed() * brightness * 1.1f + 30) << c.name;
        EXPECT_LT (text.getGreen(), expected.getGreen() * brightness * 1.1f + 30) << c.name;
    }
}

TEST_F (MainLook, DisabledComboBoxHasNoArrow)
{
    for (const auto enabled : { true, false })
    {
        juce::ComboBox box;
        box.setBounds (0, 0, 100, 20);
        box.setEnabled (enabled);
        const auto image = looktest::snapshot (box, enabled ? "combo_box" : "combo_box_disabled");

        // Column 0 and the bottom strip at row 18 are black, with the frame colour at column 2.
        EXPECT_TRUE (pixelIs (image, 0, 10, juce::Colours::black));
        EXPECT_TRUE (pixelIs (image, 50, 18, juce::Colours::black)) << "bottom strip";
        EXPECT_TRUE (pixelIs (image, 2, 10, theme::frame));

        // The arrow button takes the right end: its triangle sits at half width, 0.4 to 0.7 down.
        const auto arrowArea = juce::Rectangle<int> (80, 8, 20, 4);
        // The area covers x 80 to 99 and y 8 to 11, inside the triangle's band from 8 to 14 of the
        // 20-pixel height; a green channel above 150 there means the arrow was drawn.
        const auto brightest = brightestChannels (image, arrowArea);
        EXPECT_EQ (brightest.getGreen() > 150, enabled) << (enabled ? "enabled" : "disabled");
    }
}

TEST_F (MainLook, SliderTextBoxTakesTheSliderColours)
{
    struct Case
    {
        juce::Slider::SliderStyle style;
        juce::Colour labelBackground;
        float editorAlpha;
    };

    const juce::Colour boxBackground { 0xff102030 };

    // A bar slider's label is transparent with a 0.7-alpha editor, and a rotary slider's label
    // takes the slider's text-box colour at full alpha.
    for (const auto& c : { Case { juce::Slider::LinearBar, juce::Colours::transparentBlack, 0.7f },
                           Case { juce::Slider::RotaryVerticalDrag, boxBackground, 1.0f } })
    {
        juce::Slider slider (c.style, juce::Slider::TextBoxBelow);
        slider.setColour (juce::Slider::textBoxBackgroundColourId, boxBackground);
        std::unique_ptr<juce::Label> box (look.createSliderTextBox (slider));

        // createSliderTextBox must return the look's own label class.
        ASSERT_NE (dynamic_cast<vorn::ZKLook::SliderLabelComp*> (box.get()), nullptr);
        EXPECT_EQ (box->findColour (juce::Label::backgroundColourId), c.labelBackground);
        EXPECT_EQ (box->findColour (juce::TextEditor::backgroundColourId), boxBackground.withAlpha (c.editorAlpha));
        EXPECT_FLOAT_EQ (box->getFont().getHeight(), 10.0f);

        // A transparent label still shows the near-black backing.
        box->setBounds (0, 0, 30, 12);
        const auto image = looktest::snapshot (*box);
        EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 255);
    }
}

// Controls on the transparent look show nothing but what their parent paints,
// except a linear slider's thumb.
TEST (TransparentLook, PaintsNoButtonsTracksOrKnobs)
{
    vorn::ZKTransparentLook look;

    juce::TextButton button ("HIDDEN");
    button.setLookAndFeel (&look);
    button.setBounds (0, 0, 60, 20);
    EXPECT_TRUE (looktest::isBlank (looktest::snapshot (button)));
    button.setState (juce::Button::buttonDown);
    EXPECT_TRUE (looktest::isBlank (looktest::snapshot (button)));
    button.setLookAndFeel (nullptr);

    juce::Slider knob (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    knob.setLookAndFeel (&look);
    knob.setBounds (0, 0, 40, 40);
    EXPECT_TRUE (looktest::isBlank (looktest::snapshot (knob)));
    knob.setLookAndFeel (nullptr);

    juce::Slider linear (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    linear.setLookAndFeel (&look);
    linear.setColour (juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
    linear.setRange (0.0, 1.0);
    // At value 0 the thumb sits at the left end, so anything painted right of x 30 would be track.
    linear.setValue (0.0);
    linear.setBounds (0, 0, 100, 20);
    const auto image = looktest::snapshot (linear, "transparent_linear_slider");
    EXPECT_FALSE (looktest::isBlank (image)) << "the thumb stays";
    EXPECT_TRUE (looktest::paintedBounds (image).getRight() < 30) << "no track";
    linear.setLookAndFeel (nullptr);
}

//==============================================================================
TEST_F (MainLook, SmallLabelIsACentredTransparentCaption)
{
    for (const auto* text : { "", "CUTOFF" })
    {
        auto label = vorn::createSmallLabel (text);
        EXPECT_EQ (label->getText(), juce::String (text));
        EXPECT_FALSE (label->isEditableOnSingleClick() || label->isEditableOnDoubleClick());
        EXPECT_FALSE (label->getWantsKeyboardFocus());
        EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centred));
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), 10.0f);
        EXPECT_EQ (label->findColour (juce::Label::textColourId), theme::lightText);

        label->setBounds (0, 0, 60, 30);
        const auto image = looktest::snapshot (*label, juce::String ("small_label_") + text);
        EXPECT_TRUE (image.getPixelAt (1, 1).isTransparent());
        // Text must be centred within 2 pixels of (30, 15) and be no taller than the 10-pixel
        // font, while an empty caption paints nothing at all.
        if (*text != 0)
        {
            const auto painted = looktest::paintedBounds (image);
            EXPECT_NEAR (painted.getCentreX(), 30, 2);
            EXPECT_NEAR (painted.getCentreY(), 15, 2);
            EXPECT_LE (painted.getHeight(), 10);
        }
        else
        {
            EXPECT_TRUE (looktest::isBlank (image));
        }
    }
}

TEST_F (MainLook, TextButtonTakesNoFocusAndStaysOff)
{
    auto button = vorn::createTextButton ("RANDOM", juce::Colours::red);
    EXPECT_FALSE (button->getWantsKeyboardFocus());
    // Clicking does not toggle, so the button never stays on.
    EXPECT_FALSE (button->getClickingTogglesState());
    EXPECT_EQ (button->getButtonText(), "RANDOM");
}

// The button copies the drawables: it keeps showing them after the caller
// has deleted its own, the on image while the button is on.
TEST_F (MainLook, DrawableButtonShowsItsCopiedImages)
{
    auto makeSquare = [] (juce::Colour colour)
    {
        auto square = std::make_unique<juce::DrawablePath>();
        juce::Path path;
        path.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
        square->setPath (path);
        square->setFill (colour);
        return square;
    };

    auto normalImage = makeSquare (juce::Colours::blue);
    auto onImage = makeSquare (juce::Colours::yellow);
    auto button = vorn::createDrawableButton (*normalImage, *onImage);
    // The originals are deleted before any drawing, so what shows can only be the button's copies.
    normalImage.reset();
    onImage.reset();

    EXPECT_TRUE (button->getClickingTogglesState());
    EXPECT_FALSE (button->getWantsKeyboardFocus());
    button->setBounds (0, 0, 20, 20);

    // Going off, on and off again checks both directions of the switch.
    for (const auto on : { false, true, false })
    {
        button->setToggleState (on, juce::dontSendNotification);
        const auto image = looktest::snapshot (*button);
        // Pixel (10, 10) lies outside an unscaled 10-pixel square, so the image must be fitted to
        // the whole button.
        EXPECT_TRUE (pixelIs (image, 0, 0, on ? juce::Colours::yellow : juce::Colours::blue)) << "image fills the button";
        EXPECT_TRUE (pixelIs (image, 10, 10, on ? juce::Colours::yellow : juce::Colours::blue));
    }
}
