/*
 * Builds, lays out and paints one part's sound panel. The constructor runs one build step per
 * section and then the browser; each step adds controls as children, binds knobs and switches to
 * this part's parameters through the attachments object, and registers them for MIDI learn. After
 * the build steps, the constructor makes sure the sound folder exists and reads the sound list.
 * resized places the section grid from the fixed layout and then the top bar, whose gradient paint
 * then uses. Clicks on the randomise and browser buttons reach buttonClicked, each inside one
 * edit-history action. The editor's timer calls updateFromTimer, which mirrors the random amount
 * and the part's sound name into their labels.
 */
#include "editor/SynthEngineComponent.h"

#include "TessaronResources.h"
#include "vorn/kit/ControlFactories.h"
#include "vorn/kit/Palette.h"

// Every section is built from the part colour. The attachments work against the processor's
// parameter tree and edit history. The frame, fill and background colours are darkened palette
// colours that stay fixed for the panel's life.
SynthEngineComponent::SynthEngineComponent (TessaronAudioProcessor& processorToEdit,
                                            int part,
                                            const juce::Colour& colour,
                                            vorn::CCMapperUIManager* midiLearnManager,
                                            vorn::ZKBipolarLook* bipolarLook,
                                            vorn::ZKTransparentLook* transparentLook)
    : processor (processorToEdit),
      partIndex (part),
      partColour (colour),
      osc (colour),
      filter (colour),
      ampEnv (colour),
      pitchEnv (colour),
      out (colour),
      attachments (&processorToEdit.parameters, &processorToEdit.editHistory),
      ccMapperUIManager (midiLearnManager),
      frameRingColour (vorn::palette::lightText.withMultipliedBrightness (0.1f)),
      frameFillColour (vorn::palette::controlBackground.withMultipliedBrightness (0.5f)),
      backgroundColour (vorn::palette::controlBackground.withMultipliedBrightness (0.8f))
{
    // One shadow, black at alpha 0.4 with radius 1 and offset 2 px down, is shared by every knob
    // and by the filter mode display. It must therefore outlive all of them, which it does as a
    // member of this panel.
    dropShadow.setShadowProperties (juce::DropShadow (juce::Colours::black.withAlpha (0.4f), 1, { 0, 2 }));
    // A random seed makes random sound picks differ between panels and between sessions.
    soundRandom.setSeedRandomly();

    browser.setPartColour (partColour);
    // The sound name is drawn in black over the part colour at alpha 0.8, so each part's bar is
    // told apart by colour.
    browser.nameLabel->setColour (juce::Label::textColourId, juce::Colours::black);
    browser.nameLabel->setColour (juce::Label::backgroundColourId, partColour.withMultipliedAlpha (0.8f));

    out.setPartColour (partColour);
    // The random amount knob fills in the part colour rather than in the out section's tinted
    // control colour.
    out.amountSlider.setColour (juce::Slider::rotarySliderFillColourId, partColour);

    // The build steps need the sections already constructed. The filter step adds a parameter
    // listener that the destructor removes.
    buildOscSection (bipolarLook);
    buildFilterSection (bipolarLook);
    buildAmpEnvSection (bipolarLook);
    buildPitchEnvSection (bipolarLook, transparentLook);
    buildOutSection (transparentLook);
    buildBrowser (transparentLook);

    // A folder that cannot be made leaves the sound list empty.
    const auto soundFolder = getSoundFolder();

    if (! soundFolder.exists())
        soundFolder.createDirectory();

    // The list is read once here. Browsing later calls refreshSoundList, and a save re-reads it.
    soundFiles = findSoundFiles();

    // Opaque is correct because paint fills the whole bounds with backgroundColour first. The size
    // is the layout's fixed size.
    setOpaque (true);
    setSize (layout.width, layout.height);
}

SynthEngineComponent::~SynthEngineComponent()
{
    // The tree would otherwise go on calling the filter mode display after it is destroyed. The ID
    // must match the one registered in buildFilterSection.
    processor.parameters.removeParameterListener (getParameterID (processor.parameterIDs.filterMode), &filter.modeDisplay);
    // The amount is stored per part in the processor, so a panel rebuilt for this part restores it
    // in buildOutSection.
    processor.randomAmount[(size_t) partIndex] = (float) out.amountSlider.getValue();
}

//==============================================================================
juce::String SynthEngineComponent::getParameterID (const juce::String& baseID) const
{
    // Every control ID passes through here, so one panel addresses only its own part's copy of a
    // base parameter.
    return getPartParameterID (baseID, partIndex);
}

void SynthEngineComponent::registerForMidiLearn (vorn::MIDITarget& target, const juce::String& parameterID)
{
    // The ID is stored even without a manager. The change listener, and with it MIDI learn, exists
    // only when a manager was given.
    target.parameterID = parameterID;

    if (ccMapperUIManager != nullptr)
        target.addChangeListener (ccMapperUIManager);
}

void SynthEngineComponent::addAndAttachSlider (vorn::VornKnob& knob, const juce::String& parameterID)
{
    addAndMakeVisible (knob);
    // This gives the knob the shared shadow effect. Range sliders go through this method too, so
    // they get it as well.
    knob.setComponentEffect (&dropShadow);
    attachments.attachSlider (knob, parameterID);
    registerForMidiLearn (knob, parameterID);
}

void SynthEngineComponent::addAndAttachButton (vorn::VornButton& button, const juce::String& parameterID)
{
    addAndMakeVisible (button);
    attachments.attachButton (button, parameterID);
    registerForMidiLearn (button, parameterID);
}

void SynthEngineComponent::addAndMakeAllVisible (std::initializer_list<juce::Component*> components)
{
    for (auto* component : components)
        addAndMakeVisible (component);
}

template <PartSection section, size_t numSliders>
void SynthEngineComponent::attachRangeSliders (RandomRangeSliders<numSliders>& group, juce::LookAndFeel* look)
{
    constexpr auto ranged = PartParameterViews::withRandomRangeIn (section);
    // A section whose ranged parameter count differs from its slider group's size fails to
    // compile, not at run time.
    static_assert (ranged.count == (int) numSliders, "one range slider for each parameter of the section that has a random range");

    for (size_t i = 0; i < numSliders; ++i)
        addAndAttachSlider (*group.sliders[i], getRandomRangeID (getParameterID (ranged.rows[i]->getBaseID (processor.parameterIDs))));

    // The style is set after binding, so the look applies to the attached sliders.
    group.setStyle (look);
}

void SynthEngineComponent::buildOscSection (juce::LookAndFeel* bipolarLook)
{
    const auto& ids = processor.parameterIDs;
    addAndAttachSlider (*osc.carrierKnob, getParameterID (ids.carrierFreq));
    addAndAttachSlider (*osc.modulatorKnob, getParameterID (ids.modulatorFreq));
    addAndAttachSlider (*osc.fmDepthKnob, getParameterID (ids.fmDepth));
    addAndAttachSlider (*osc.feedbackKnob, getParameterID (ids.oscillatorFeedback));
    // The template argument picks which section's ranged parameters must match the oscillator's
    // slider group.
    attachRangeSliders<PartSection::oscillator> (osc.rangeSliders, bipolarLook);
    addAndMakeAllVisible ({ osc.carrierCaption.get(), osc.modulatorCaption.get(), osc.fmDepthCaption.get(), osc.feedbackCaption.get() });
}

void SynthEngineComponent::buildFilterSection (juce::LookAndFeel* bipolarLook)
{
    const auto& ids = processor.parameterIDs;
    addAndAttachSlider (*filter.cutoffKnob, getParameterID (ids.cutoff));
    addAndAttachSlider (*filter.resonanceKnob, getParameterID (ids.resonance));

    // The mode knob goes over the display, so that dragging the display steps
    // the mode.
    const auto modeID = getParameterID (ids.filterMode);
    // The display is added before the mode knob, which is what puts the knob in front of it in
    // z-order.
    addAndMakeVisible (filter.modeDisplay);
    // The listener hears only later changes. That is why the next line paints the current raw
    // value once by hand.
    processor.parameters.addParameterListener (modeID, &filter.modeDisplay);
    filter.modeDisplay.updateDisplay (processor.parameters.getRawParameterValue (modeID)->load(), filter.controlColour);
    filter.modeDisplay.setComponentEffect (&dropShadow);

    // The mode knob is attached after the display, so it lies on top and takes the drags.
    addAndAttachSlider (*filter.modeKnob, modeID);
    addAndAttachSlider (*filter.modDepthKnob, getParameterID (ids.filterModDepth));

    attachRangeSliders<PartSection::filter> (filter.rangeSliders, bipolarLook);
    // Only the mod depth knob takes the bipolar look. The other filter knobs keep the default
    // look.
    filter.modDepthKnob->setLookAndFeel (bipolarLook);
    addAndMakeAllVisible ({ filter.cutoffCaption.get(), filter.resonanceCaption.get(), filter.modDepthCaption.get() });
}

namespace
{
// A switch that is an invisible click area: the panel paints its icon under it.
void makeIconSwitch (vorn::VornButton& toggle, juce::LookAndFeel* transparentLook)
{
    // At alpha 0 the button still takes clicks, and the icon painted under it shows its state.
    toggle.setAlpha (0.0f);
    toggle.setLookAndFeel (transparentLook);
}

// A white switch icon shown in the given colour.
std::unique_ptr<juce::Drawable> createSwitchIcon (const char* data, int size, juce::Colour colour)
{
    return vorn::createIcon (data, size, juce::Colours::white, colour);
}
} // namespace

void SynthEngineComponent::buildAmpEnvSection (juce::LookAndFeel* bipolarLook)
{
    const auto& ids = processor.parameterIDs;
    addAndAttachSlider (*ampEnv.attackKnob, getParameterID (ids.ampEnvAttack));
    addAndAttachSlider (*ampEnv.releaseKnob, getParameterID (ids.ampEnvRelease));
    addAndAttachSlider (*ampEnv.attackCurveKnob, getParameterID (ids.ampEnvAttackCurve));
    addAndAttachSlider (*ampEnv.releaseCurveKnob, getParameterID (ids.ampEnvReleaseCurve));
    attachRangeSliders<PartSection::ampEnvelope> (ampEnv.rangeSliders, bipolarLook);
    addAndMakeAllVisible ({ ampEnv.attackCaption.get(), ampEnv.releaseCaption.get(), ampEnv.attackCurveCaption.get(), ampEnv.releaseCurveCaption.get() });
}

void SynthEngineComponent::buildPitchEnvSection (juce::LookAndFeel* bipolarLook, juce::LookAndFeel* transparentLook)
{
    const auto& ids = processor.parameterIDs;
    addAndAttachSlider (*pitchEnv.releaseKnob, getParameterID (ids.pitchEnvRelease));
    addAndAttachSlider (*pitchEnv.releaseCurveKnob, getParameterID (ids.pitchEnvReleaseCurve));
    addAndAttachButton (*pitchEnv.loopSwitch, getParameterID (ids.pitchEnvLoop));
    addAndAttachSlider (*pitchEnv.depthKnob, getParameterID (ids.pitchEnvDepth));

    makeIconSwitch (*pitchEnv.loopSwitch, transparentLook);
    // The same icon data makes two drawables. The on icon uses the section colour and the off icon
    // uses the frame colour, and paint picks one by the switch's toggle state.
    loopOnIcon = createSwitchIcon (TessaronResources::loop_icon_svg, TessaronResources::loop_icon_svgSize, pitchEnv.controlColour);
    loopOffIcon = createSwitchIcon (TessaronResources::loop_icon_svg, TessaronResources::loop_icon_svgSize, vorn::palette::frame);

    // Only three pitch envelope parameters have ranges; the loop switch has none.
    attachRangeSliders<PartSection::pitchEnvelope> (pitchEnv.rangeSliders, bipolarLook);
    addAndMakeAllVisible ({ pitchEnv.releaseCaption.get(), pitchEnv.releaseCurveCaption.get(), pitchEnv.depthCaption.get() });
}

void SynthEngineComponent::buildOutSection (juce::LookAndFeel* transparentLook)
{
    const auto& ids = processor.parameterIDs;
    addAndAttachSlider (*out.triggerProbabilityKnob, getParameterID (ids.triggerProbability));
    addAndAttachSlider (*out.velocityRandomKnob, getParameterID (ids.velocityRandomAmount));
    addAndAttachSlider (*out.driveKnob, getParameterID (ids.drive));
    addAndAttachButton (*out.trackSwitch, getParameterID (ids.velocityTracking));

    makeIconSwitch (*out.trackSwitch, transparentLook);
    // These track icons follow the same scheme as the loop icons, using the out section's colour
    // for the on state.
    trackOnIcon = createSwitchIcon (TessaronResources::track_icon_svg, TessaronResources::track_icon_svgSize, out.controlColour);
    trackOffIcon = createSwitchIcon (TessaronResources::track_icon_svg, TessaronResources::track_icon_svgSize, vorn::palette::frame);

    addAndMakeAllVisible ({ out.randomCaption.get(), out.driveCaption.get(), out.triggerProbabilityCaption.get(), out.velocityCaption.get() });
    addAndMakeVisible (*out.randomiseButton);
    // The randomise button reports to buttonClicked, which randomises this part by the amount
    // slider's value.
    out.randomiseButton->addListener (this);
    addAndMakeVisible (*out.amountDisplay);

    // The amount slider lies invisible over the amount display: a vertical
    // drag on the percentage changes it.
    addAndMakeVisible (out.amountSlider);
    // The notification is async, so listeners hear the restored value after construction finishes.
    out.amountSlider.setValue (processor.randomAmount[(size_t) partIndex], juce::sendNotificationAsync);
    out.amountSlider.setLookAndFeel (transparentLook);
    out.amountSlider.setAlpha (0.0f);
}

void SynthEngineComponent::buildBrowser (juce::LookAndFeel* transparentLook)
{
    // The name button lies invisible over the name label and takes its clicks.
    addAndMakeVisible (*browser.nameButton);
    // The name button opens the sound menu from buttonClicked.
    browser.nameButton->addListener (this);
    browser.nameButton->setAlpha (0.0f);
    browser.nameButton->setLookAndFeel (transparentLook);

    // All four buttons route to buttonClicked, which tells them apart by pointer.
    for (auto* button : { browser.saveButton.get(), browser.previousButton.get(), browser.nextButton.get(), browser.randomButton.get() })
    {
        addAndMakeVisible (button);
        button->addListener (this);
    }

    addAndMakeVisible (*browser.nameLabel);
    // Sending the label to the back after it is added keeps it behind the name button and every
    // other child.
    browser.nameLabel->toBack();
}

//==============================================================================
void SynthEngineComponent::placeKnob (juce::Component& knob, juce::Rectangle<int> cell)
{
    // The knob is a knobSize square centred in its cell. A cell smaller than knobSize lets the
    // knob spill over its edges.
    knob.setBounds (cell.withSizeKeepingCentre (layout.knobSize, layout.knobSize));
}

void SynthEngineComponent::placeRangeSlider (juce::Component& slider, const juce::Component& knob, juce::Rectangle<int> cell)
{
    // The slider starts 2 px below the knob's bottom edge. Because the height already equals
    // rangeSliderHeight, the final resize only narrows it around the cell's centre; for example, a
    // 100 px cell at x 0 with width 80 becomes x 10..90.
    slider.setBounds (cell.withTop (knob.getBottom() + 2)
                          .withHeight (layout.rangeSliderHeight)
                          .withSizeKeepingCentre (layout.rangeSliderWidth, layout.rangeSliderHeight));
}

void SynthEngineComponent::placeLabelAbove (juce::Rectangle<int> controlBounds, juce::Label& caption)
{
    // The caption is rangeSliderWidth wide, centred over the control, and its bottom sits 4 px
    // above the control's top. For example, with the control at y 100 and labelHeight 14, the
    // caption spans y 82..96.
    caption.setBounds (controlBounds.withSizeKeepingCentre (layout.rangeSliderWidth, controlBounds.getHeight())
                           .withHeight (layout.labelHeight)
                           .withY (controlBounds.getY() - layout.labelHeight - 4));
}

void SynthEngineComponent::placeSections()
{
    // One row per knob: the knob, the section column it sits in, its corner cell, and an optional
    // range slider and caption, where null means none.
    struct Cell
    {
        juce::Component* control;
        int section;
        int corner; // 0 top left, 1 top right, 2 bottom left, 3 bottom right
        juce::Component* rangeSlider;
        juce::Label* caption;
    };

    // Some corners are left for other controls placed below. Pitch envelope corner 1 holds the
    // loop switch, filter corner 3 is shared by the mode knob and the larger display, and out
    // corner 3 holds the track switch.
    const Cell knobCells[] = {
        { osc.carrierKnob.get(), 0, 0, osc.rangeSliders.sliders[0].get(), osc.carrierCaption.get() },
        { osc.modulatorKnob.get(), 0, 1, osc.rangeSliders.sliders[1].get(), osc.modulatorCaption.get() },
        { osc.fmDepthKnob.get(), 0, 2, osc.rangeSliders.sliders[2].get(), osc.fmDepthCaption.get() },
        { osc.feedbackKnob.get(), 0, 3, osc.rangeSliders.sliders[3].get(), osc.feedbackCaption.get() },
        { filter.cutoffKnob.get(), 1, 0, filter.rangeSliders.sliders[0].get(), filter.cutoffCaption.get() },
        { filter.resonanceKnob.get(), 1, 1, filter.rangeSliders.sliders[1].get(), filter.resonanceCaption.get() },
        { filter.modDepthKnob.get(), 1, 2, filter.rangeSliders.sliders[2].get(), filter.modDepthCaption.get() },
        { filter.modeKnob.get(), 1, 3, nullptr, nullptr },
        { ampEnv.attackKnob.get(), 2, 0, ampEnv.rangeSliders.sliders[0].get(), ampEnv.attackCaption.get() },
        { ampEnv.releaseKnob.get(), 2, 1, ampEnv.rangeSliders.sliders[1].get(), ampEnv.releaseCaption.get() },
        { ampEnv.attackCurveKnob.get(), 2, 2, ampEnv.rangeSliders.sliders[2].get(), ampEnv.attackCurveCaption.get() },
        { ampEnv.releaseCurveKnob.get(), 2, 3, ampEnv.rangeSliders.sliders[3].get(), ampEnv.releaseCurveCaption.get() },
        { pitchEnv.releaseKnob.get(), 3, 0, pitchEnv.rangeSliders.sliders[0].get(), pitchEnv.releaseCaption.get() },
        { pitchEnv.releaseCurveKnob.get(), 3, 2, pitchEnv.rangeSliders.sliders[1].get(), pitchEnv.releaseCurveCaption.get() },
        { pitchEnv.depthKnob.get(), 3, 3, pitchEnv.rangeSliders.sliders[2].get(), pitchEnv.depthCaption.get() },
        { out.driveKnob.get(), 4, 0, nullptr, out.driveCaption.get() },
        { out.triggerProbabilityKnob.get(), 4, 1, nullptr, out.triggerProbabilityCaption.get() },
        { out.velocityRandomKnob.get(), 4, 2, nullptr, out.randomCaption.get() },
    };

    // Any corner outside 0..2 falls through to the bottom-right cells.
    const auto cellOf = [this] (int section, int corner)
    {
        const auto s = (size_t) section;
        switch (corner)
        {
            case 0:
                return layout.topLeftCells[s];
            case 1:
                return layout.topRightCells[s];
            case 2:
                return layout.bottomLeftCells[s];
            default:
                return layout.bottomRightCells[s];
        }
    };

    for (const auto& cell : knobCells)
    {
        const auto area = cellOf (cell.section, cell.corner);
        // The knob is placed first because both the range slider and the caption take their
        // position from its new bounds.
        placeKnob (*cell.control, area);

        if (cell.rangeSlider != nullptr)
            placeRangeSlider (*cell.rangeSlider, *cell.control, area);

        if (cell.caption != nullptr)
            placeLabelAbove (cell.control->getBounds(), *cell.caption);
    }

    // The velocity caption has no knob in the table. It copies the random knob caption's bounds,
    // moved right by one cellWidth.
    out.velocityCaption->setBounds (out.randomCaption->getBounds().translated (layout.cellWidth, 0));

    // The display is 10 px larger than the knob each way and shares its centre, which leaves a 5
    // px margin around the mode knob on top.
    filter.modeDisplay.setBounds (layout.bottomRightCells[1].withSizeKeepingCentre (layout.knobSize + 10, layout.knobSize + 10));
    // The loop switch takes the pitch envelope's top-right cell, which no knob uses.
    pitchEnv.loopSwitch->setBounds (layout.topRightCells[3].withSizeKeepingCentre (layout.switchWidth, layout.labelHeight));
    out.trackSwitch->setBounds (layout.bottomRightCells[4].withSizeKeepingCentre (layout.switchWidth, layout.labelHeight));
}

void SynthEngineComponent::placeTopBar()
{
    // The slider and the display share one rectangle, so dragging on the shown percentage moves
    // the hidden slider.
    out.amountSlider.setBounds (layout.amountArea.withSizeKeepingCentre (layout.switchWidth, layout.labelHeight));
    out.amountDisplay->setBounds (out.amountSlider.getBounds());
    // The button starts one display-width left of the display and is randomButtonWidth wide. For
    // example, a display at x 200 that is 40 wide puts the button at x 160.
    out.randomiseButton->setBounds (out.amountDisplay->getBounds()
                                        .translated (-out.amountDisplay->getWidth(), 0)
                                        .withWidth (layout.randomButtonWidth));

    const auto& soundNameArea = layout.soundNameArea;
    // The button spans the whole name area, 4 px shorter than a label, and the label copies its
    // bounds exactly so the clicks land on the name.
    browser.nameButton->setBounds (soundNameArea.withSizeKeepingCentre (soundNameArea.getWidth(), layout.labelHeight - 4));
    browser.nameLabel->setBounds (browser.nameButton->getBounds());

    // The arrows are squares 8 px shorter than a label.
    const auto arrowSize = layout.labelHeight - 8;
    browser.previousButton->setBounds (layout.previousArea.withSizeKeepingCentre (arrowSize, arrowSize));
    browser.nextButton->setBounds (layout.nextArea.withSizeKeepingCentre (arrowSize, arrowSize));
    browser.saveButton->setBounds (layout.saveArea.withSizeKeepingCentre (22, layout.labelHeight - 6));
    browser.randomButton->setBounds (layout.randomSoundArea.withSizeKeepingCentre (layout.labelHeight, layout.labelHeight));

    const auto& bar = layout.topBar;
    // This is a radial gradient centred on the bar. Its edge point sits a quarter of the bar's
    // width from the left, so the radius is a quarter of the width; an 800 px bar fades from alpha
    // 0.2 at its centre to 0 at 200 px away.
    const auto centreY = (float) (bar.getY() + bar.getHeight() / 2);
    topBarGradient = juce::ColourGradient (partColour.withAlpha (0.2f),
                                           (float) (bar.getX() + bar.getWidth() / 2),
                                           centreY,
                                           partColour.withAlpha (0.0f),
                                           (float) (bar.getX() + bar.getWidth() / 4),
                                           centreY,
                                           true);
}

void SynthEngineComponent::resized()
{
    // The gradient is only made here, so paint before the first resize draws the bar with a
    // default gradient.
    placeSections();
    placeTopBar();
}

//==============================================================================
void SynthEngineComponent::paint (juce::Graphics& g)
{
    // Filling everything keeps the setOpaque promise made in the constructor.
    g.fillAll (backgroundColour);

    g.setGradientFill (topBarGradient);
    g.fillRect (layout.topBar);
    g.setColour (partColour);
    // A 1 px line in the full part colour marks the top edge of the bar.
    g.fillRect (layout.topBar.withHeight (1));

    // Column i of the layout is framed with section i's colour and title, in the same order as the
    // section numbers of the placement table.
    drawSectionFrame (g, layout.sectionColumns[0], osc.controlColour, "OSC");
    drawSectionFrame (g, layout.sectionColumns[1], filter.controlColour, "FILTER");
    drawSectionFrame (g, layout.sectionColumns[2], ampEnv.controlColour, "AMP ENV");
    drawSectionFrame (g, layout.sectionColumns[3], pitchEnv.controlColour, "PITCH ENV");
    drawSectionFrame (g, layout.sectionColumns[4], out.controlColour, "OUT");

    // The icon is drawn under the invisible switch, so what shows is chosen by the switch's toggle
    // state at paint time.
    const auto& loopIcon = pitchEnv.loopSwitch->getToggleState() ? loopOnIcon : loopOffIcon;
    loopIcon->drawWithin (g, pitchEnv.loopSwitch->getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
    // The link runs from the release knob's right edge to the loop switch's left edge at the
    // knob's middle height.
    drawLink (g, *pitchEnv.releaseKnob, *pitchEnv.loopSwitch, pitchEnv.controlColour);

    const auto& trackIcon = out.trackSwitch->getToggleState() ? trackOnIcon : trackOffIcon;
    trackIcon->drawWithin (g, out.trackSwitch->getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
    drawLink (g, *out.velocityRandomKnob, *out.trackSwitch, out.controlColour);

    // The randomise button's right edge is randomButtonWidth past its left edge, so this link is
    // the display's width minus randomButtonWidth long.
    drawLink (g, *out.randomiseButton, *out.amountDisplay, partColour);
}

void SynthEngineComponent::drawSectionFrame (juce::Graphics& g,
                                             juce::Rectangle<int> area,
                                             juce::Colour headerColour,
                                             const juce::String& title) const
{
    // Three nested fills, each 1 px smaller, leave a black outer line, then a line in the ring
    // colour, then the fill.
    g.setColour (juce::Colours::black);
    g.fillRect (area);
    g.setColour (frameRingColour);
    g.fillRect (area.reduced (1));
    g.setColour (frameFillColour);
    g.fillRect (area.reduced (2));

    const auto inner = area.reduced (2);
    g.setColour (headerColour);
    // The header band is headerHeight + 8 tall and starts inside the ring.
    g.fillRect (inner.withHeight (layout.headerHeight + 8));

    g.setColour (vorn::palette::controlBackground);
    g.setFont (16.0f);
    // The text box is headerHeight tall and moved 4 px down, which centres the title in the band
    // with 4 px above and below.
    g.drawFittedText (title, inner.withHeight (layout.headerHeight).translated (0, 4), juce::Justification::centred, 1, 0.0f);
}

void SynthEngineComponent::drawLink (juce::Graphics& g, const juce::Component& from, const juce::Component& to, juce::Colour colour)
{
    // The link is drawn faint, at alpha 0.3 of the colour given.
    g.setColour (colour.withAlpha (0.3f));
    // The line is 1 px tall and centred on the from component's vertical midline. For example,
    // from at y 100 with height 40 gives y 119.5..120.5. Both components are this panel's
    // children, so their bounds share one coordinate space.
    g.fillRect (juce::Rectangle<float> ((float) from.getRight(),
                                        (float) from.getY() + (float) from.getHeight() * 0.5f - 0.5f,
                                        (float) (to.getX() - from.getRight()),
                                        1.0f));
}

//==============================================================================
void SynthEngineComponent::buttonClicked (juce::Button* button)
{
    // Whatever the button changes is one step of undo.
    const auto action = processor.editHistory.beginAction();

    // Dispatch is by pointer. A button not listed here leaves only an empty action behind.
    if (button == out.randomiseButton.get())
        processor.randomiser.randomisePart (partIndex, (float) out.amountSlider.getValue(), &processor.editHistory);
    else if (button == browser.nameButton.get())
        showSoundMenu();
    else if (button == browser.previousButton.get())
        loadPreviousSound();
    else if (button == browser.nextButton.get())
        loadNextSound();
    else if (button == browser.randomButton.get())
        loadRandomSound();
    else if (button == browser.saveButton.get())
        showSaveSoundDialog();
}

void SynthEngineComponent::updateFromTimer()
{
    // The slider value is shown as a whole percentage. For example, 0.375 becomes 38 and shows as
    // "38 %".
    const auto percent = juce::roundToInt (out.amountSlider.getValue() * 100.0);
    out.amountDisplay->setText (juce::String (percent) + " %", juce::dontSendNotification);

    // Loads and saves change only the processor's name list. This label shows those changes on the
    // next timer tick.
    const auto name = processor.soundNames[partIndex];

    if (name != browser.nameLabel->getText())
        browser.nameLabel->setText (name, juce::dontSendNotification);
}
