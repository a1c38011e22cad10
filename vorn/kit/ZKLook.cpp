/*
 * Provides the kit's look: one embedded typeface for every font, palette colours for menus,
 * tooltips, combo boxes, lists, trees and drawable buttons, and flat drawing for buttons, labels,
 * popup menus, scroll bars, tree boxes, tabs, sliders and knobs. Scaled sizes read the value
 * behind uiScale on each call. Looks made default are kept in a shared list. A look that goes away
 * while it is the default is replaced by the newest look still in the list, or by none.
 */
#include "vorn/kit/ZKLook.h"

#include "TessaronResources.h"
#include "vorn/kit/Palette.h"
#include "vorn/kit/PixelGridText.h"

#include <algorithm>
#include <vector>

namespace vorn
{
namespace
{
    const juce::Colour transparentWhite { 0x00ffffff };

    std::unique_ptr<juce::Drawable> loadImage (const char* data, int size)
    {
        return juce::Drawable::createFromImageData (data, (size_t) size);
    }

    juce::Rectangle<int> localBounds (int width, int height)
    {
        return { 0, 0, width, height };
    }

    // The looks that were made the default and still exist, oldest first.
    std::vector<ZKLook*>& defaultLooks()
    {
        // A function-local static is built on first use, so the list exists before any look is
        // made default, whatever the order of static initialisation.
        static std::vector<ZKLook*> looks;
        return looks;
    }

    void setDefaultLook (juce::LookAndFeel* look)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (look);
        // Clearing the typeface cache drops typefaces found through the previous default look, so
        // fonts are looked up again through the new one.
        juce::Typeface::clearTypefaceCache();
    }
} // namespace

ZKLook::ZKLook (const float* scaleAddress) : uiScale (scaleAddress)
{
    // A single typeface, made from the embedded font data, which getTypefaceForFont hands out for
    // every font.
    typeface = juce::Typeface::createSystemTypefaceFor (TessaronResources::roboto_medium_ttf,
                                                        (size_t) TessaronResources::roboto_medium_ttfSize);

    setColour (juce::PopupMenu::textColourId, palette::lightText);
    // Menu highlights invert the usual pair, with a light background under dark text; tooltips use
    // the same dark-on-light pair.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, palette::lightText);
    setColour (juce::PopupMenu::highlightedTextColourId, palette::controlBackground);
    setColour (juce::TooltipWindow::backgroundColourId, palette::lightText);
    setColour (juce::TooltipWindow::textColourId, palette::controlBackground);
    setColour (juce::TooltipWindow::outlineColourId, juce::Colours::black);
    setColour (juce::ComboBox::backgroundColourId, palette::controlBackground);
    setColour (juce::ComboBox::textColourId, palette::lightText);
    setColour (juce::ComboBox::outlineColourId, palette::frame);
    setColour (juce::ComboBox::arrowColourId, palette::lightText);
    setColour (juce::ListBox::backgroundColourId, palette::controlBackground);
    setColour (juce::DirectoryContentsDisplayComponent::textColourId, palette::lightText);
    setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, palette::highlight);
    setColour (juce::TreeView::backgroundColourId, palette::controlBackground);
    setColour (juce::TreeView::linesColourId, palette::lightText);
    // Drawable buttons draw no background, whether on or off.
    setColour (juce::DrawableButton::backgroundOnColourId, transparentWhite);
    setColour (juce::DrawableButton::backgroundColourId, transparentWhite);

    // knobBack and knobFront are the layers that drawKnob paints under and over the value arc.
    knobBack = loadImage (TessaronResources::knob_back_svg, TessaronResources::knob_back_svgSize);
    knobFront = loadImage (TessaronResources::knob_front_svg, TessaronResources::knob_front_svgSize);
}

ZKLook::~ZKLook()
{
    // A look going away leaves the default list, and it stops being the framework's default if it
    // was that.
    releaseDefaultLook (*this);
}

void ZKLook::makeDefaultLook (ZKLook& look)
{
    JUCE_ASSERT_MESSAGE_THREAD

    auto& looks = defaultLooks();
    // Removing first keeps each look in the list only once: making a listed look default again
    // moves it to the back, the newest place.
    looks.erase (std::remove (looks.begin(), looks.end(), &look), looks.end());
    looks.push_back (&look);
    setDefaultLook (&look);
}

void ZKLook::releaseDefaultLook (ZKLook& look)
{
    auto& looks = defaultLooks();
    const auto found = std::find (looks.begin(), looks.end(), &look);

    // A look never made default is not in the list, so the message-thread assertion only applies
    // to looks that were.
    if (found == looks.end())
        return;

    JUCE_ASSERT_MESSAGE_THREAD
    looks.erase (found);

    // The default only changes when it is this look. With looks A then B made default, destroying
    // B makes A the default again; destroying A first changes only the list.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &look)
        setDefaultLook (looks.empty() ? nullptr : looks.back());
}

float ZKLook::scale() const
{
    // A null scale address means unscaled; otherwise the value is read on every call, so a change
    // to it shows at the next draw.
    return uiScale != nullptr ? *uiScale : 1.0f;
}

//==============================================================================
juce::Typeface::Ptr ZKLook::getTypefaceForFont (const juce::Font&)
{
    // Every font, whatever name or style it asks for, gets the same embedded typeface.
    return typeface;
}

//==============================================================================
void ZKLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour, bool, bool isButtonDown)
{
    const auto r = localBounds (button.getWidth(), button.getHeight());

    // Off and not held: a 1-pixel frame around the background colour. On or held: a black edge,
    // then the frame, then the background at 80 % brightness, so the button looks pressed.
    if (! button.getToggleState() && ! isButtonDown)
    {
        g.setColour (palette::frame);
        g.fillRect (r);
        g.setColour (backgroundColour);
        g.fillRect (r.reduced (1));
        return;
    }

    g.setColour (juce::Colours::black);
    g.fillRect (r);
    g.setColour (palette::frame);
    g.fillRect (r.reduced (1));
    g.setColour (backgroundColour.withMultipliedBrightness (0.8f));
    g.fillRect (r.reduced (2));
}

void ZKLook::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool isButtonDown)
{
    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);

    const auto alpha = button.isEnabled() ? 1.0f : 0.5f;
    // Held or on, the text takes the on colour, matching the pressed background.
    const auto colourId = (button.getToggleState() || isButtonDown) ? juce::TextButton::textColourOnId
                                                                    : juce::TextButton::textColourOffId;
    g.setColour (button.findColour (colourId).withMultipliedAlpha (alpha));

    const auto width = button.getWidth();
    const auto height = button.getHeight();
    // A 24-pixel button gets yIndent min(4, round(7.2)) = 4; a 10-pixel one gets min(4, 3) = 3.
    const auto yIndent = juce::jmin (4, juce::roundToInt ((float) height * 0.3f));
    const auto cornerSize = juce::jmin (width, height) / 2;
    const auto fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    // A side joined to another button is indented by a quarter of the corner size instead of a
    // half, plus 2, and no side exceeds 0.6 of the font height.
    const auto leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = width - leftIndent - rightIndent;

    // A button too narrow for both indents draws no text; otherwise the text fits in at most two
    // lines.
    if (textWidth > 0)
        drawFittedTextOnPixelGrid (g, button, button.getButtonText(), { leftIndent, yIndent, textWidth, height - 2 * yIndent }, juce::Justification::centred, 2, 0.0f);
}

// The framework's label drawing, with the text on the renderer's pixel grid.
void ZKLook::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The background is filled whether or not the label is being edited.
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;

    // While the label is being edited, its text editor shows the text, so only the outline is
    // drawn here.
    if (! label.isBeingEdited())
    {
        const auto font = getLabelFont (label);
        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);

        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
        // As many lines as whole font heights fit, with at least one: a 30-pixel area and a
        // 12-pixel font give 2.
        const auto maximumLines = juce::jmax (1, (int) ((float) textArea.getHeight() / font.getHeight()));
        drawFittedTextOnPixelGrid (g, label, label.getText(), textArea, label.getJustificationType(), maximumLines, label.getMinimumHorizontalScale());

        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds());
}

//==============================================================================
void ZKLook::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (palette::controlBackground);
    g.setColour (palette::frame);
    // A 2-pixel frame round the menu's edges.
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 2.0f);
}

juce::Font ZKLook::getPopupMenuFont()
{
    // 14 units at the interface scale: at scale 1.5 the menu font is 21.
    return juce::Font (14.0f * scale(), juce::Font::plain);
}

void ZKLook::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    const auto w = (float) width;
    const auto h = (float) height;

    // The fade runs from the menu background at mid-height to transparent at the edge facing the
    // items, so items scrolling under the arrow fade out.
    g.setGradientFill (juce::ColourGradient (palette::controlBackground, 0.0f, h * 0.5f, palette::controlBackground.withAlpha (0.0f), 0.0f, isScrollUpArrow ? h : 0.0f, false));
    g.fillRect (1, 1, width - 2, height - 2);

    // The triangle points up for the scroll-up arrow, with its apex at 0.3 of the height, and down
    // otherwise, with its apex at 0.6.
    const auto y1 = h * (isScrollUpArrow ? 0.6f : 0.3f);
    const auto y2 = h * (isScrollUpArrow ? 0.3f : 0.6f);
    juce::Path arrow;
    arrow.addTriangle (w * 0.5f - h * 0.3f, y1, w * 0.5f + h * 0.3f, y1, w * 0.5f, y2);
    g.setColour (palette::lightText);
    g.fillPath (arrow);
}

void ZKLook::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        // Separators are 50 wide and half a standard item high, or 10 high when no standard height
        // is given.
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
        return;
    }

    auto font = getPopupMenuFont();

    // A font taller than the standard height over 1.3 is shrunk to that times the scale: at scale
    // 1, height 10 turns the 14-unit font into about 7.7.
    if (standardMenuItemHeight > 0 && font.getHeight() > (float) standardMenuItemHeight / 1.3f)
        font.setHeight ((float) standardMenuItemHeight / 1.3f * scale());

    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight : juce::roundToInt (font.getHeight() * 1.3f);
    // The width is the text's width, rounded up, plus one item height on each side.
    idealWidth = (int) std::ceil (font.getStringWidthFloat (text)) + 2 * idealHeight;
}

bool ZKLook::shouldPopupMenuScaleWithTargetComponent (const juce::PopupMenu::Options&)
{
    // Menus keep their own size instead of following the scale of the component they open from;
    // their fonts follow scale() instead.
    return false;
}

//==============================================================================
void ZKLook::drawComboBox (juce::Graphics& g, int width, int height, bool, int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    const auto area = localBounds (width, height);
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRect (area);

    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.01f), (float) width * 0.25f, 0.0f, juce::Colours::white.withAlpha (0.0f), (float) width * 0.75f, (float) height, false));
    g.fillRect (area);

    const auto bounds = box.getLocalBounds();
    g.setColour (juce::Colours::black);
    g.drawRect (bounds, 1);
    // A black 1-pixel border with a 2-pixel black line along the bottom, then the outline colour 2
    // pixels in.
    g.fillRect (bounds.withHeight (2).translated (0, bounds.getHeight() - 2));

    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (bounds.reduced (2), 1);

    // A disabled box shows no arrow.
    if (box.isEnabled())
    {
        const auto bx = (float) buttonX;
        const auto by = (float) buttonY;
        const auto bw = (float) buttonW;
        const auto bh = (float) buttonH;
        juce::Path arrow;
        arrow.addTriangle (bx + bw * 0.5f, by + bh * 0.7f, bx + bw * 0.7f, by + bh * 0.4f, bx + bw * 0.3f, by + bh * 0.4f);
        g.setColour (box.findColour (juce::ComboBox::arrowColourId));
        g.fillPath (arrow);
    }
}

juce::Font ZKLook::getComboBoxFont (juce::ComboBox& box)
{
    // The font height is 0.7 of the box height at the interface scale: a 20-pixel box at scale 1
    // gets 14.
    return juce::Font ((float) box.getHeight() * 0.7f * scale(), juce::Font::plain);
}

//==============================================================================
ZKLook::SliderLabelComp::SliderLabelComp() : juce::Label (juce::String(), juce::String()) {}

// Wheel moves over the value box are swallowed here instead of passing on to the slider behind it.
void ZKLook::SliderLabelComp::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) {}

void ZKLook::SliderLabelComp::paint (juce::Graphics& g)
{
    // A darkened fill goes under the label's own drawing, so it shows through a transparent label
    // background.
    g.setColour (palette::controlBackground.withMultipliedBrightness (0.3f));
    g.fillRect (getLocalBounds());
    juce::Label::paint (g);
}

std::unique_ptr<juce::AccessibilityHandler> ZKLook::SliderLabelComp::createAccessibilityHandler()
{
    // The value box is hidden from accessibility clients.
    return createIgnoredAccessibilityHandler (*this);
}

juce::Label* ZKLook::createSliderTextBox (juce::Slider& slider)
{
    // The slider that asked for the text box takes ownership of the returned label.
    auto* label = new SliderLabelComp();
    label->setJustificationType (juce::Justification::centred);
    label->setFont (juce::Font (10.0f));
    label->setKeyboardType (juce::TextInputTarget::decimalKeyboard);

    const auto style = slider.getSliderStyle();
    const auto isBar = style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;
    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);
    const auto backgroundColour = slider.findColour (juce::Slider::textBoxBackgroundColourId);
    const auto outlineColour = slider.findColour (juce::Slider::textBoxOutlineColourId);

    label->setColour (juce::Label::textColourId, textColour);
    // Bar sliders show their text over the bar, so the label has no background and its editor one
    // that is 70 % opaque.
    label->setColour (juce::Label::backgroundColourId, isBar ? juce::Colours::transparentBlack : backgroundColour);
    label->setColour (juce::Label::outlineColourId, outlineColour);
    label->setColour (juce::TextEditor::textColourId, textColour);
    label->setColour (juce::TextEditor::backgroundColourId, backgroundColour.withAlpha (isBar ? 0.7f : 1.0f));
    label->setColour (juce::TextEditor::outlineColourId, outlineColour);
    label->setColour (juce::TextEditor::highlightColourId, slider.findColour (juce::Slider::textBoxHighlightColourId));
    return label;
}

//==============================================================================
void ZKLook::drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height, bool isScrollbarVertical, int thumbStart, int thumbSize, bool, bool)
{
    g.setColour (palette::controlBackground);
    g.fillRect (scrollbar.getLocalBounds());

    // Scroll bars thicker than 15 pixels inset their slot by 1 pixel; the thumb always sits one
    // pixel further in than the slot.
    const auto slotIndent = juce::jmin (width, height) > 15 ? 1.0f : 0.0f;
    const auto thumbIndent = slotIndent + 1.0f;
    const auto fx = (float) x;
    const auto fy = (float) y;
    const auto fw = (float) width;
    const auto fh = (float) height;

    const juce::Rectangle<float> slot (fx + slotIndent, fy + slotIndent, fw - 2.0f * slotIndent, fh - 2.0f * slotIndent);
    const auto slotThickness = isScrollbarVertical ? slot.getWidth() : slot.getHeight();
    juce::Path slotPath;
    // The slot is a capsule: its corner radius is half its thickness.
    slotPath.addRoundedRectangle (slot, slotThickness / 2.0f);
    g.setColour (palette::lightText);
    g.fillPath (slotPath);

    // With no thumb there is nothing to scroll, so only the slot is drawn.
    if (thumbSize <= 0)
        return;

    const auto start = (float) thumbStart + thumbIndent;
    const auto length = (float) thumbSize - 2.0f * thumbIndent;
    const auto thumb = isScrollbarVertical
                           ? juce::Rectangle<float> (fx + thumbIndent, start, fw - 2.0f * thumbIndent, length)
                           : juce::Rectangle<float> (start, fy + thumbIndent, length, fh - 2.0f * thumbIndent);
    const auto thumbThickness = isScrollbarVertical ? fw - 2.0f * thumbIndent : fh - 2.0f * thumbIndent;
    juce::Path thumbPath;
    thumbPath.addRoundedRectangle (thumb, thumbThickness / 2.0f);
    g.setColour (palette::controlBackground);
    g.fillPath (thumbPath);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x4c));
    g.strokePath (thumbPath, juce::PathStrokeType (0.4f));
}

// Scroll bars are 8 pixels wide and have no arrow buttons, as getScrollbarButtonSize gives 0.
int ZKLook::getDefaultScrollbarWidth()
{
    return 8;
}

int ZKLook::getScrollbarButtonSize (juce::ScrollBar&)
{
    return 0;
}

//==============================================================================
void ZKLook::drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour, bool isOpen, bool)
{
    // The side is 0.7 of the smaller of 16 and the area, rounded, and made odd by setting the low
    // bit so the lines have a middle pixel: 16 gives round(11.2) = 11; 12 gives round(8.4) = 8,
    // then 9.
    const auto boxSize = juce::roundToInt (juce::jmin (16.0f, area.getWidth(), area.getHeight()) * 0.7f) | 1;
    const auto x = (int) area.getX() + ((int) area.getWidth() - boxSize) / 2;
    const auto y = (int) area.getY() + ((int) area.getHeight() - boxSize) / 2;

    g.setColour (palette::lightText);
    g.fillRect (x, y, boxSize, boxSize);
    g.setColour (palette::controlBackground);
    g.drawRect (x, y, boxSize, boxSize, 1);

    const auto half = boxSize / 2;
    // Each line is half the box plus one long and centred: a 9-pixel box gives half 4, length 5
    // and offset 2.
    const auto size = half + 1;
    const auto offset = (float) (boxSize - size) * 0.5f;
    g.fillRect ((float) x + offset, (float) (y + half), (float) size, 1.0f);

    // Closed items also get the vertical bar, which makes a plus; open ones show a minus.
    if (! isOpen)
        g.fillRect ((float) (x + half), (float) y + offset, 1.0f, (float) size);
}

//==============================================================================
void ZKLook::createTabButtonShape (juce::TabBarButton& button, juce::Path& path, bool, bool)
{
    const auto activeArea = button.getActiveArea();
    const auto w = (float) activeArea.getWidth();
    const auto h = (float) activeArea.getHeight();
    const auto orientation = button.getTabbedButtonBar().getOrientation();
    const auto isVertical = orientation == juce::TabbedButtonBar::TabsAtLeft
                            || orientation == juce::TabbedButtonBar::TabsAtRight;
    const auto depth = isVertical ? activeArea.getWidth() : activeArea.getHeight();
    // Slanted sides come in by a third of the tab's depth plus one, so a depth of 24 gives 9; the
    // top case ignores it and stays a plain rectangle.
    const auto indent = (float) (1 + depth / 3);
    const auto overhang = 4.0f;

    juce::Path outline;

    switch (orientation)
    {
        case juce::TabbedButtonBar::TabsAtBottom:
            outline.startNewSubPath (0.0f, 0.0f);
            outline.lineTo (indent, h);
            outline.lineTo (w - indent, h);
            outline.lineTo (w, 0.0f);
            outline.lineTo (w + overhang, -overhang);
            outline.lineTo (-overhang, -overhang);
            break;

        case juce::TabbedButtonBar::TabsAtLeft:
            outline.startNewSubPath (w, 0.0f);
            outline.lineTo (0.0f, indent);
            outline.lineTo (0.0f, h - indent);
            outline.lineTo (w, h);
            outline.lineTo (w + overhang, h + overhang);
            outline.lineTo (w + overhang, -overhang);
            break;

        case juce::TabbedButtonBar::TabsAtRight:
            outline.startNewSubPath (0.0f, 0.0f);
            outline.lineTo (w, indent);
            outline.lineTo (w, h - indent);
            outline.lineTo (0.0f, h);
            outline.lineTo (-overhang, h + overhang);
            outline.lineTo (-overhang, -overhang);
            break;

        case juce::TabbedButtonBar::TabsAtTop:
        default:
            outline.startNewSubPath (0.0f, h);
            outline.lineTo (w, h);
            outline.lineTo (w, 0.0f);
            outline.lineTo (0.0f, 0.0f);
            break;
    }

    outline.closeSubPath();
    path = outline.createPathWithRoundedCorners (3.0f);
}

void ZKLook::fillTabButtonShape (juce::TabBarButton& button, juce::Graphics& g, const juce::Path& path, bool, bool)
{
    const auto isFrontTab = button.isFrontTab();
    const auto background = button.getTabBackgroundColour();
    // Back tabs are filled at 70 % brightness.
    g.setColour (isFrontTab ? background : background.withMultipliedBrightness (0.7f));
    g.fillPath (path);

    const auto outlineId = isFrontTab ? juce::TabbedButtonBar::frontOutlineColourId
                                      : juce::TabbedButtonBar::tabOutlineColourId;
    g.setColour (button.findColour (outlineId, false).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    const auto bounds = path.getBounds();
    // The outline is only a line along the bottom of the path's bounds, in the front or back
    // outline colour, at half alpha when disabled.
    g.drawLine (bounds.getX(), bounds.getBottom(), bounds.getRight(), bounds.getBottom(), 1.0f);
}

//==============================================================================
void ZKLook::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Styles other than horizontal fall back to the framework's older drawing.
    if (style != juce::Slider::LinearHorizontal)
    {
        juce::LookAndFeel_V2::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    // The bar of a horizontal slider shows its value: it has no thumb.
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));
    // The slider's background colour is filled first; the value then comes only from
    // drawLinearSliderBackground, which ZKBipolarLook overrides to draw a bar from the middle.
    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

ZKLook::KnobGeometry ZKLook::knobGeometry (int x, int y, int width, int height)
{
    // The radius is half the smaller side minus 2: a 50 × 40 area gives 18, so a 36-unit square is
    // centred in it.
    const auto radius = (float) (juce::jmin (width / 2, height / 2) - 2);
    const juce::Point<float> centre ((float) x + (float) width * 0.5f, (float) y + (float) height * 0.5f);
    const juce::Rectangle<float> square (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
    return { radius, centre, square };
}

void ZKLook::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float proportion, float startAngle, float endAngle, juce::Slider& slider)
{
    // Proportion 0.25 puts the value a quarter of the way from the start angle to the end angle.
    const auto valueAngle = startAngle + proportion * (endAngle - startAngle);
    // A plain knob's arc runs from the start angle up to the value.
    drawKnob (g, slider, knobGeometry (x, y, width, height), startAngle, valueAngle, valueAngle);
}

void ZKLook::drawKnob (juce::Graphics& g, juce::Slider& slider, const KnobGeometry& knob, float arcStart, float arcEnd, float valueAngle)
{
    const auto r = knob.radius;
    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId)
                          .withAlpha (slider.isEnabled() ? 1.0f : 0.5f);
    const auto arcColour = fill.withMultipliedAlpha (0.8f);

    knobBack->drawWithin (g, knob.square, juce::RectanglePlacement::fillDestination, 1.0f);

    // The arc lies 0.1 of the radius inside the back image; the front image is drawn over it 0.25
    // of the radius in.
    const auto arcBounds = knob.square.reduced (0.1f * r);
    juce::Path arc;
    arc.addArc (arcBounds.getX(), arcBounds.getY(), arcBounds.getWidth(), arcBounds.getHeight(), arcStart, arcEnd, true);
    // The framework fills only closed paths: the chord closes the arc into a
    // circular segment.
    arc.closeSubPath();
    g.setColour (arcColour);
    g.fillPath (arc);

    knobFront->drawWithin (g, knob.square.reduced (0.25f * r), juce::RectanglePlacement::fillDestination, 1.0f);

    juce::Path pointer;
    // The pointer is built pointing straight up, from 0.2 to 0.45 of the radius above the origin
    // and 0.1 of the radius thick, then rotated by the value angle and moved to the knob's centre.
    pointer.addLineSegment (juce::Line<float> (0.0f, -0.2f * r, 0.0f, -0.45f * r), 0.1f * r);
    g.setColour (fill);
    g.fillPath (pointer, juce::AffineTransform::rotation (valueAngle).translated (knob.centre));
}
} // namespace vorn
