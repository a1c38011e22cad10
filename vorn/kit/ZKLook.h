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

    // Makes the look the process-wide default, so that every font resolves to
    // the embedded typeface. The framework caches typefaces by name and style
    // for the whole process, so the cache is emptied here: fonts asked for
    // before the look was installed would otherwise keep their old typeface.
    static void makeDefaultLook (ZKLook& look);

    // Gives the default back. Several windows of the instrument may be open
    // in one process, each with its look: when this look is the default, the
    // newest other look that was made the default and still exists takes
    // over, so that the other windows' menus and dialogs keep the
    // instrument's look; the framework's own look comes back only when no
    // such look is left. A look gives the default back when it is destroyed
    // at the latest. Message thread only.
    static void releaseDefaultLook (ZKLook& look);

    // The text box that sliders get: a dark backing under the label, and the
    // mouse wheel over it is ignored instead of moving the slider.
    class SliderLabelComp : public juce::Label
    {
    public:
        SliderLabelComp();
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
        void paint (juce::Graphics&) override;
        // The slider itself is what assistive technology sees.
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    };

    // Scroll bars: a dark thumb on a light track, no arrow buttons.
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    int getDefaultScrollbarWidth() override;
    int getScrollbarButtonSize (juce::ScrollBar&) override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // The framework's label drawing; the text lies on the renderer's pixel
    // grid, as a text button's does, so that it stays put when the label
    // repaints alone.
    void drawLabel (juce::Graphics&, juce::Label&) override;

    void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area, juce::Colour backgroundColour, bool isOpen, bool isMouseOver) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth, int& idealHeight) override;
    // The menu fonts already follow the UI scale, so a menu is not scaled
    // again with the component it opens from.
    bool shouldPopupMenuScaleWithTargetComponent (const juce::PopupMenu::Options&) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

    void createTabButtonShape (juce::TabBarButton&, juce::Path&, bool isMouseOver, bool isMouseDown) override;
    void fillTabButtonShape (juce::TabBarButton&, juce::Graphics&, const juce::Path&, bool isMouseOver, bool isMouseDown) override;

protected:
    // The current UI scale factor.
    float scale() const;

    // The knob square of a rotary slider's area and the knob's radius.
    struct KnobGeometry
    {
        float radius;
        juce::Point<float> centre;
        juce::Rectangle<float> square;
    };
    static KnobGeometry knobGeometry (int x, int y, int width, int height);

    // Draws a knob whose value arc runs from arcStart to arcEnd and whose
    // pointer shows valueAngle.
    void drawKnob (juce::Graphics&, juce::Slider&, const KnobGeometry&, float arcStart, float arcEnd, float valueAngle);

    juce::Typeface::Ptr typeface;
    std::unique_ptr<juce::Drawable> knobBack;
    std::unique_ptr<juce::Drawable> knobFront;
    const float* uiScale;
};
} // namespace vorn
