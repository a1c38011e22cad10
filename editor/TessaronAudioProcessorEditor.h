#pragma once

#include "editor/ChannelStrip.h"
#include "editor/EditorLayout.h"
#include "editor/EditorSections.h"
#include "engine/TessaronAudioProcessor.h"
#include "vorn/CCMapperUIManager.h"
#include "vorn/ParameterAttachments.h"
#include "vorn/ZKBipolarLook.h"
#include "vorn/ZKLook.h"
#include "vorn/ZKTransparentLook.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

// The plug-in window: the selected part's sound panel on top, the twelve
// channel strips, the bar of buttons with the output amplitude, and the
// preset bar with the logos, in a fixed 860 x 630 layout that the UI scale
// enlarges as a whole. A 60 ms timer carries the processor's state (meters,
// names, routing, output value) into the window.
class TessaronAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public juce::Button::Listener,
                                     public juce::Timer,
                                     public juce::FileDragAndDropTarget
{
public:
    explicit TessaronAudioProcessorEditor (TessaronAudioProcessor& processor);
    ~TessaronAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;
    void buttonStateChanged (juce::Button* button) override;

    void timerCallback() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // Sizes the window to the processor's UI scale and scales the drawing.
    void applyUIScale();

    // Paints part p's strip background, its solo and mute icons and its meter.
    void paintPartButton (juce::Graphics& g, juce::Rectangle<int> area, int part);

    void addAndAttachSlider (vorn::VornKnob& knob, const juce::String& parameterID);
    void addAndAttachButton (vorn::VornButton& button, const juce::String& parameterID);

    // Sets one parameter from code, inside a change gesture unless the host
    // must not see gestures for batches of values.
    static void setParameterNormalised (const juce::String& parameterID,
                                        float value,
                                        bool skipGestures,
                                        juce::AudioProcessorValueTreeState& state);

    // Loads the preset that a MIDI program change asked for while the window
    // was open.
    void performPendingPresetLoad();

    TessaronAudioProcessor& processor;
    vorn::ZKLook mainLook;
    vorn::ZKBipolarLook bipolarLook;
    vorn::ZKTransparentLook transparentLook;
    vorn::CCMapperUIManager ccMapperUI;
    int selectedPart;
    EditorLayout layout;
    std::array<juce::Colour, numParts> partColours;

    // Holds every child in the unscaled layout and carries the UI scale as its
    // transform. The plug-in client resets the editor's own transform when it
    // wraps the editor, so the scale cannot live on the editor itself.
    juce::Component content;

    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    std::array<ChannelStrip, numParts> strips;
    EditorTopBar topBar;
    SideSectionLabels sideLabels;
    OutAmpSection outAmp;
    PresetBar presetBar;
    std::unique_ptr<juce::DrawableButton> menuButton;
    vorn::ParameterAttachments attachments;
    juce::DropShadowEffect dropShadow;
    HeaderLogos logos;
    std::array<juce::StringArray, numParts> partParameterIds;
    juce::Colour panelShade;

private:
    void buildPart (int part);
    void addTopBar();
    void addOutAmp();
    void addPresetBar();
    void addMenuButton();
    void addLogos();
    void selectPart (int part);
    void clearSwitches (const juce::String& baseID);

    void updateOutputValueText();
    void updateRoutingText();
    void updatePartPanelsAndNames();
    void updatePresetName();
    void repaintChangedStrips();
    juce::uint8 meterAlphaOf (int part) const;

    // The meter opacity of each strip when it was last painted, so that the
    // timer repaints only the strips whose meter changed.
    std::array<juce::uint8, numParts> paintedMeterAlpha {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessaronAudioProcessorEditor)
};
