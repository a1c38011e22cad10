#include "editor/TessaronAudioProcessorEditor.h"

#include "editor/ScreenFit.h"
#include "editor/SynthEngineComponent.h"
#include "vorn/kit/ControlFactories.h"
#include "vorn/kit/Palette.h"

#include <TessaronResources.h>

#include <cmath>

namespace
{
const juce::uint32 partBaseColours[numParts] = {
    0xffe08970, 0xffe0c170, 0xffc7e070, 0xff8fe070, 0xff70e089, 0xff70e0c1,
    0xffe070d9, 0xffe070a1, 0xffe07770, 0xffe0af70, 0xffd9e070, 0xffa1e070,
};

constexpr int timerIntervalMs = 60;

// The meter's opacity over a strip: the square root of the level, so that
// quiet parts still show, at most 0.6.
float meterOpacity (float meter)
{
    return std::sqrt (juce::jlimit (0.0f, 1.0f, meter)) * 0.6f;
}

void drawIcon (juce::Graphics& g, const juce::Drawable* icon, juce::Rectangle<int> area)
{
    if (icon != nullptr)
        icon->drawWithin (g, area.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void drawSwitchIcon (juce::Graphics& g, const juce::Button& button, const juce::Drawable* onIcon, const juce::Drawable* offIcon)
{
    drawIcon (g, button.getToggleState() ? onIcon : offIcon, button.getBounds());
}
} // namespace

juce::AudioProcessorEditor* createTessaronEditor (TessaronAudioProcessor& processor)
{
    return new TessaronAudioProcessorEditor (processor);
}

TessaronAudioProcessorEditor::TessaronAudioProcessorEditor (TessaronAudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit),
      processor (processorToEdit),
      mainLook (&processorToEdit.uiScale),
      bipolarLook (&processorToEdit.uiScale),
      ccMapperUI (&processorToEdit.ccMapper, this),
      selectedPart (juce::jlimit (0, numParts - 1, processorToEdit.selectedPart)),
      attachments (&processorToEdit.parameters, &processorToEdit.editHistory),
      panelShade (vorn::palette::controlBackground.withMultipliedBrightness (0.5f))
{
    // What the user does in this window from now on can be undone. Program
    // changes come to it only once the host shows it.
    processor.windowOpened();

    // Every text is drawn in the embedded typeface: the main look becomes the
    // process's default look, and typefaces that the framework cached for
    // the previous default are dropped.
    vorn::ZKLook::makeDefaultLook (mainLook);
    setLookAndFeel (&mainLook);

    dropShadow.setShadowProperties (juce::DropShadow (juce::Colours::black.withAlpha (0.4f), 1, { 0, 2 }));

    content.setInterceptsMouseClicks (false, true);
    content.setBounds (layout.fullArea);
    addAndMakeVisible (content);

    for (int part = 0; part < numParts; ++part)
        buildPart (part);

    tabs.setTabBarDepth (layout.tabBarDepth);
    content.addAndMakeVisible (tabs);

    mainLook.setColour (juce::TabbedButtonBar::frontTextColourId, juce::Colours::white);
    mainLook.setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colours::black);
    mainLook.setColour (juce::TabbedButtonBar::tabOutlineColourId, vorn::palette::controlBackground);
    mainLook.setColour (juce::TabbedButtonBar::frontOutlineColourId, vorn::palette::controlBackground);
    mainLook.setColour (juce::TabbedComponent::outlineColourId, juce::Colours::transparentBlack);

    tabs.setCurrentTabIndex (selectedPart);

    addTopBar();
    addOutAmp();
    addPresetBar();
    addMenuButton();
    addLogos();
    buildPartParameterIdLists();

    applyUIScale();
    openingFit = std::make_unique<OpeningFit>();
    startTimer (timerIntervalMs);
}

TessaronAudioProcessorEditor::~TessaronAudioProcessorEditor()
{
    // What is open over the window goes first, while everything it refers
    // to still stands.
    closeDialogs();
    stopTimer();
    forgetMouseButtonsHeldInWindow();
    processor.selectedPart = selectedPart;

    // A scale step that still waits for the host is not taken into the next
    // window.
    if (scaleStepOnTrial)
        processor.uiScale = scaleStepOnTrial->fittingScale;

    // Nor is a scale made smaller to fit the screen.
    if (storedScaleWhileFitted)
        processor.uiScale = *storedScaleWhileFitted;

    // A program change that still waits for this window is carried out by
    // the next audio block.
    setShownByHost (false);
    processor.windowClosed();

    // The looks are members and go before the base classes: no component and
    // no default may point at them afterwards. Another open window of the
    // instrument keeps its look as the default.
    setLookAndFeel (nullptr);
    vorn::ZKLook::releaseDefaultLook (mainLook);
}

void TessaronAudioProcessorEditor::closeDialogs()
{
    presetDialog.close();
    saveMessages.close();
    ccMapperUI.closeDialogs();

    for (int part = 0; part < tabs.getNumTabs(); ++part)
        if (auto* panel = dynamic_cast<SynthEngineComponent*> (tabs.getTabContentComponent (part)))
            panel->closeDialogs();
}

// The host may close the window during a drag. The window never sees the
// button's release then, and the framework would take the button as still
// down and swallow the next window's first press as part of the old drag. So
// a button held over this window is let go of in the framework's books,
// without an event to the controls that go with the window (the drag's
// change gesture ends with its attachment, vorn::SliderAttachment).
void TessaronAudioProcessorEditor::forgetMouseButtonsHeldInWindow()
{
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.isDragging() && isParentOf (source.getComponentUnderMouse()))
            juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
}

//==============================================================================
void TessaronAudioProcessorEditor::buildPart (int part)
{
    partColours[(size_t) part] = juce::Colour (partBaseColours[part]).withMultipliedSaturation (0.8f);
    const auto colour = partColours[(size_t) part];

    tabs.addTab (getPartDisplayName (part), juce::Colours::black,
                 new SynthEngineComponent (processor, part, colour, &ccMapperUI, &bipolarLook, &transparentLook), true);
    tabs.setTabBackgroundColour (part, vorn::palette::controlBackground.withMultipliedBrightness (0.7f));

    auto& strip = strips[(size_t) part];
    strip.setColour (colour);

    addAndAttachSlider (*strip.levelKnob, getPartParameterID (processor.parameterIDs.level, part));
    addAndAttachSlider (*strip.panKnob, getPartParameterID (processor.parameterIDs.pan, part));
    strip.panKnob->setLookAndFeel (&bipolarLook);

    addAndAttachButton (*strip.soloButton, getPartParameterID (processor.parameterIDs.solo, part));
    addAndAttachButton (*strip.muteButton, getPartParameterID (processor.parameterIDs.mute, part));

    content.addAndMakeVisible (*strip.partButton);
    strip.partButton->addListener (this);

    for (auto* button : std::initializer_list<juce::Button*> { strip.muteButton.get(), strip.soloButton.get(), strip.partButton.get() })
        button->setLookAndFeel (&transparentLook);

    for (auto* label : { strip.ampLabel.get(), strip.panLabel.get(), strip.nameLabel.get() })
        content.addAndMakeVisible (*label);

    strip.nameLabel->setText (getPartDisplayName (part), juce::dontSendNotification);
}

void TessaronAudioProcessorEditor::addTopBar()
{
    updateRoutingText();

    for (auto* button : { topBar.routingButton.get(), topBar.triggerButton.get(), topBar.controlsButton.get(), topBar.presetsButton.get(),
                          topBar.copyButton.get(), topBar.pasteButton.get(), topBar.clearMutesButton.get(), topBar.clearSolosButton.get() })
    {
        content.addAndMakeVisible (*button);
        button->addListener (this);
    }

    for (auto* label : { sideLabels.randomLabel.get(), sideLabels.partLabel.get(), sideLabels.clearLabel.get(), sideLabels.routingLabel.get() })
        content.addAndMakeVisible (*label);
}

void TessaronAudioProcessorEditor::addOutAmp()
{
    content.addAndMakeVisible (*outAmp.captionLabel);
    content.addAndMakeVisible (*outAmp.valueLabel);
    addAndAttachSlider (*outAmp.knob, processor.parameterIDs.outputAmplitude);
    outAmp.knob->setAlpha (0.0f);
}

void TessaronAudioProcessorEditor::addPresetBar()
{
    content.addAndMakeVisible (*presetBar.prevButton);
    presetBar.prevButton->addListener (this);
    content.addAndMakeVisible (*presetBar.nameButton);
    presetBar.nameButton->addListener (this);
    content.addAndMakeVisible (*presetBar.nameLabel);
    presetBar.nameLabel->toBack();
    content.addAndMakeVisible (*presetBar.nextButton);
    presetBar.nextButton->addListener (this);
    content.addAndMakeVisible (*presetBar.saveButton);
    presetBar.saveButton->addListener (this);
}

void TessaronAudioProcessorEditor::addMenuButton()
{
    auto cog = juce::Drawable::createFromImageData (TessaronResources::cog_icon_svg, (size_t) TessaronResources::cog_icon_svgSize);

    if (cog == nullptr)
        cog = std::make_unique<juce::DrawableComposite>();

    menuButton = vorn::createDrawableButton (*cog, *cog);
    content.addAndMakeVisible (*menuButton);
    menuButton->addListener (this);
}

void TessaronAudioProcessorEditor::addLogos()
{
    const std::pair<vorn::LogoComponent*, juce::RectanglePlacement> logoPlacements[] = {
        { &logos.productLogo, juce::RectanglePlacement (juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid) },
        { &logos.makerLogo, juce::RectanglePlacement (juce::RectanglePlacement::xRight | juce::RectanglePlacement::yMid) },
    };

    for (const auto& [logo, placement] : logoPlacements)
    {
        content.addAndMakeVisible (*logo);
        logo->setPlacement (placement);
        logo->toBack();
        logo->setAlpha (0.8f);
    }
}

void TessaronAudioProcessorEditor::addAndAttachSlider (vorn::VornKnob& knob, const juce::String& parameterID)
{
    content.addAndMakeVisible (knob);
    knob.setComponentEffect (&dropShadow);
    knob.repaint();
    attachments.attachSlider (knob, parameterID);
    knob.parameterID = parameterID;
    knob.addChangeListener (&ccMapperUI);
}

void TessaronAudioProcessorEditor::addAndAttachButton (vorn::VornButton& button, const juce::String& parameterID)
{
    content.addAndMakeVisible (button);
    attachments.attachButton (button, parameterID);
    button.parameterID = parameterID;
    button.addChangeListener (&ccMapperUI);
}

//==============================================================================
void TessaronAudioProcessorEditor::applyUIScale()
{
    const auto scale = processor.uiScale;

    // The client gives the host the editor's bounds as the window size, so
    // the editor takes the scaled size and its content the scale itself.
    if (scale == 1.0f)
    {
        content.setTransform ({});
        setBounds (getX(), getY(), layout.editorWidth, layout.editorHeight);
    }
    else
    {
        const auto size = ScreenFit::editorSizeAt (scale, { layout.editorWidth, layout.editorHeight });
        content.setTransform (juce::AffineTransform::scale (scale));
        setBounds (getX(), getY(), size.x, size.y);
    }

    fitHolderWindowToEditor();
}

// The plug-in client holds the editor in a window of its own and asks the
// host for the editor's new size. On Linux it leaves that window's bounds at
// the old size until the X server reports the resize back, and meanwhile the
// framework may apply those old bounds to the window again (the first paint
// after a few idle seconds does): the window then stays at the old size with
// the editor cut off. So the holder takes the new size at once, and only the
// new size is left to apply. Where the client resizes its window itself,
// this changes nothing.
//
// Then the holder is painted whole. The framework repaints a resized
// component before its native window takes the new size, and a window's
// repaints stop at its size, so the part that a step adds is left to the X
// server's expose events. Those the framework may never handle: it reads X
// events when its connection has new data, and a question that it asks the
// X server meanwhile (several come with a resize) takes them off the
// connection, where they wait unhandled until the pointer moves.
void TessaronAudioProcessorEditor::fitHolderWindowToEditor()
{
    auto* holder = getParentComponent();

    if (holder == nullptr || ! holder->isOnDesktop())
        return;

    const auto wanted = holder->getLocalArea (this, getLocalBounds());

    if (holder->getWidth() != wanted.getWidth() || holder->getHeight() != wanted.getHeight())
        holder->setSize (wanted.getWidth(), wanted.getHeight());

    holder->repaint();
}

void TessaronAudioProcessorEditor::resized()
{
    tabs.setBounds (layout.tabArea);

    for (int part = 0; part < numParts; ++part)
        strips[(size_t) part].layout (layout.stripArea (part));

    topBar.routingButton->setBounds (layout.buttonIn (layout.routingCell));
    topBar.triggerButton->setBounds (layout.buttonIn (layout.triggerCell));
    topBar.controlsButton->setBounds (layout.buttonIn (layout.controlsCell));
    topBar.presetsButton->setBounds (layout.buttonIn (layout.presetsCell));
    topBar.copyButton->setBounds (layout.buttonIn (layout.copyCell));
    topBar.pasteButton->setBounds (layout.buttonIn (layout.pasteCell));
    topBar.clearMutesButton->setBounds (layout.buttonIn (layout.muteCell));
    topBar.clearSolosButton->setBounds (layout.buttonIn (layout.soloCell));

    sideLabels.randomLabel->setBounds (layout.randomCaption);
    sideLabels.partLabel->setBounds (layout.partCaption);
    sideLabels.clearLabel->setBounds (layout.clearCaption);
    sideLabels.routingLabel->setBounds (layout.routingCaption);

    outAmp.captionLabel->setBounds (layout.outAmpCaption);
    outAmp.valueLabel->setBounds (layout.outAmpValue);
    outAmp.knob->setBounds (layout.outAmpValue);

    presetBar.prevButton->setBounds (layout.prevArea);
    presetBar.nameButton->setBounds (layout.presetNameArea);
    presetBar.nameLabel->setBounds (layout.presetNameArea);
    presetBar.nextButton->setBounds (layout.nextArea);

    const auto next = layout.nextArea;
    const auto save = next.withX (next.getRight() + next.getWidth() / 2)
                          .withWidth (layout.buttonHeight)
                          .withSizeKeepingCentre (layout.buttonHeight, layout.buttonHeight - 4);
    presetBar.saveButton->setBounds (save);
    menuButton->setBounds (save.withX (save.getRight() + next.getWidth() / 2));

    const auto logoArea = layout.bottomArea.reduced (14);
    logos.productLogo.setBounds (logoArea.withWidth (layout.bottomArea.getWidth() / 5));
    logos.makerLogo.setBounds (logoArea);
}

//==============================================================================
void TessaronAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.addTransform (content.getTransform());

    const auto& l = layout;
    g.setColour (panelShade);
    g.fillRect (l.mixerArea.withSizeKeepingCentre (l.editorWidth, l.mixerArea.getHeight()));
    g.fillRect (juce::Rectangle<int> (l.barArea.getX(), l.mixerArea.getBottom(), l.barArea.getWidth() + l.outAmpArea.getWidth(), l.bottomArea.getY() - l.mixerArea.getBottom()));
    g.fillRect (l.bottomArea);

    for (int part = 0; part < numParts; ++part)
    {
        const auto area = l.stripArea (part);

        if (g.clipRegionIntersects (area))
        {
            paintPartButton (g, area, part);
            paintedMeterAlpha[(size_t) part] = meterAlphaOf (part);
        }
    }

    const auto bracketBottom = l.randomCaption.getY() + l.captionHeight / 2;

    for (const auto& section : { l.randomSection, l.partSection, l.clearSection, l.routingSection })
    {
        g.setColour (vorn::palette::lightText.withAlpha (0.5f));
        g.drawRect (section.withBottom (bracketBottom).reduced (4, 0), 1);
        g.setColour (panelShade);
        g.fillRect (section.withHeight (l.randomSection.getHeight() / 2));
    }

    for (int i = 0; i <= 12; i += 2)
    {
        g.setColour (vorn::palette::lightText.withAlpha ((float) i / 13.0f * 0.6f));
        g.fillRect (l.bottomArea.getX(), l.barArea.getBottom() + i + l.bottomGap / 3, l.bottomArea.getWidth(), 1);
    }

    g.setColour (vorn::palette::highlight);
    g.fillRoundedRectangle (l.presetNameArea.toFloat(), 2.0f);
}

void TessaronAudioProcessorEditor::paintPartButton (juce::Graphics& g, juce::Rectangle<int> area, int part)
{
    const auto& strip = strips[(size_t) part];
    const auto colour = partColours[(size_t) part];

    g.setColour (juce::Colours::black);
    g.fillRect (area);
    g.setColour (vorn::palette::lightText.withMultipliedBrightness (0.1f));
    g.fillRect (area.reduced (1));

    auto brightness = 0.5f;

    if (part == selectedPart)
    {
        g.setColour (colour.withAlpha (0.6f));
        g.fillRect (area.reduced (1));
        brightness = 0.9f;
    }

    const auto inner = area.reduced (2);
    g.setColour (vorn::palette::controlBackground.withMultipliedBrightness (brightness));
    g.fillRect (inner);

    drawSwitchIcon (g, *strip.muteButton, strip.muteOnIcon.get(), strip.muteOffIcon.get());
    drawSwitchIcon (g, *strip.soloButton, strip.soloOnIcon.get(), strip.soloOffIcon.get());

    g.setColour (colour.withAlpha (meterOpacity (processor.partMeters[(size_t) part].load (std::memory_order_relaxed))));
    g.fillRect (inner);

    g.setColour (colour);
    g.fillRect (inner.withTop (inner.getBottom() - 10));
}

//==============================================================================
void TessaronAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    // Whatever the button changes is one step of undo.
    const auto action = processor.editHistory.beginAction();

    if (button == topBar.routingButton.get())
        processor.multiOutput = ! processor.multiOutput.load();
    else if (button == topBar.triggerButton.get())
        processor.randomiser.randomisePartFully (numParts, &processor.editHistory);
    else if (button == topBar.controlsButton.get())
    {
        for (int part = 0; part < numParts; ++part)
            processor.randomiser.randomisePartFully (part, &processor.editHistory);
    }
    else if (button == topBar.presetsButton.get())
        randomiseAllPartSounds();
    else if (button == topBar.copyButton.get())
        copyPartParameters (tabs.getCurrentTabIndex());
    else if (button == topBar.pasteButton.get())
        pastePartParameters (tabs.getCurrentTabIndex());
    else if (button == topBar.clearMutesButton.get())
        clearSwitches (processor.parameterIDs.mute);
    else if (button == topBar.clearSolosButton.get())
        clearSwitches (processor.parameterIDs.solo);
    else if (button == presetBar.nameButton.get())
        showPresetListMenu();
    else if (button == presetBar.prevButton.get())
        loadPreviousPreset();
    else if (button == presetBar.nextButton.get())
        loadNextPreset();
    else if (button == presetBar.saveButton.get())
        savePresetWithDialog();
    else if (button == menuButton.get())
        showMainMenu();
    else
    {
        for (int part = 0; part < numParts; ++part)
            if (button == strips[(size_t) part].partButton.get())
                selectPart (part);
    }
}

void TessaronAudioProcessorEditor::selectPart (int part)
{
    content.repaint (layout.stripArea (selectedPart));
    selectedPart = part;
    tabs.setCurrentTabIndex (part, true);
    content.repaint (layout.stripArea (part));
}

void TessaronAudioProcessorEditor::clearSwitches (const juce::String& baseID)
{
    for (int part = 0; part < numParts; ++part)
        setParameterNormalised (getPartParameterID (baseID, part), 0.0f, processor.randomiser.hostIsAbletonLive, processor.parameters);
}

void TessaronAudioProcessorEditor::setParameterNormalised (const juce::String& parameterID,
                                                           float value,
                                                           bool skipGestures,
                                                           juce::AudioProcessorValueTreeState& state)
{
    auto* parameter = state.getParameter (parameterID);

    if (parameter == nullptr)
        return;

    vorn::ControlEdits::writeAsUsersEdit (&processor.editHistory, *parameter, value, ! skipGestures);
}

//==============================================================================
void TessaronAudioProcessorEditor::parentHierarchyChanged()
{
    setShownByHost (getPeer() != nullptr);
}

void TessaronAudioProcessorEditor::setShownByHost (bool shown)
{
    if (shown == shownByHost)
        return;

    shownByHost = shown;

    if (shown)
        processor.windowShown();
    else
        processor.windowHidden();
}

void TessaronAudioProcessorEditor::timerCallback()
{
    checkScaleStep();
    fitOpeningScaleToScreen();
    performPendingPresetLoad();
    updateOutputValueText();
    updateRoutingText();
    updatePartPanelsAndNames();
    updatePresetName();
    repaintChangedStrips();
}

void TessaronAudioProcessorEditor::performPendingPresetLoad()
{
    processor.performPendingProgramChange();
}

void TessaronAudioProcessorEditor::updateOutputValueText()
{
    if (auto* parameter = processor.parameters.getParameter (processor.parameterIDs.outputAmplitude))
        outAmp.valueLabel->setText (parameter->getText (parameter->getValue(), 512), juce::dontSendNotification);
}

void TessaronAudioProcessorEditor::updateRoutingText()
{
    topBar.routingButton->setButtonText (processor.multiOutput.load() ? "MULTI" : "MAIN");
}

void TessaronAudioProcessorEditor::updatePartPanelsAndNames()
{
    const auto names = processor.soundNames.getAll();

    for (int part = 0; part < numParts; ++part)
    {
        if (auto* panel = dynamic_cast<SynthEngineComponent*> (tabs.getTabContentComponent (part)))
            panel->updateFromTimer();

        auto& label = *strips[(size_t) part].nameLabel;

        if (label.getText() != names[part])
            label.setText (names[part], juce::dontSendNotification);
    }
}

void TessaronAudioProcessorEditor::updatePresetName()
{
    const auto name = processor.presetManager.currentPresetName.get();

    if (presetBar.nameLabel->getText() != name)
        presetBar.nameLabel->setText (name, juce::dontSendNotification);
}

juce::uint8 TessaronAudioProcessorEditor::meterAlphaOf (int part) const
{
    const auto meter = processor.partMeters[(size_t) part].load (std::memory_order_relaxed);
    return partColours[(size_t) part].withAlpha (meterOpacity (meter)).getAlpha();
}

// The strips show the newest meters: a strip is repainted only when its
// meter would look different from what was last painted, so a silent
// instrument costs no painting at all.
void TessaronAudioProcessorEditor::repaintChangedStrips()
{
    for (int part = 0; part < numParts; ++part)
        if (meterAlphaOf (part) != paintedMeterAlpha[(size_t) part])
            content.repaint (layout.stripArea (part));
}
