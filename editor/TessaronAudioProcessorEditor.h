#pragma once

#include "editor/ChannelStrip.h"
#include "editor/EditorLayout.h"
#include "editor/EditorSections.h"
#include "editor/EmbeddedWindowVisibility.h"
#include "editor/HostWindowFrame.h"
#include "engine/processor/TessaronAudioProcessor.h"
#include "vorn/core/DesktopOpener.h"
#include "vorn/core/FileBrowsingList.h"
#include "vorn/kit/CCMapperUIManager.h"
#include "vorn/kit/dialogs/FileDialog.h"
#include "vorn/kit/ParameterAttachments.h"
#include "vorn/kit/dialogs/SaveMessages.h"
#include "vorn/kit/dialogs/WindowDialog.h"
#include "vorn/kit/ZKBipolarLook.h"
#include "vorn/kit/ZKLook.h"
#include "vorn/kit/ZKTransparentLook.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

// The plug-in window: the selected part's sound panel on top, the twelve
// channel strips, the bar of buttons with the output amplitude, and the
// preset bar with the logos, in a fixed 860 x 630 layout that the UI scale
// enlarges as a whole. A 60 ms timer carries the processor's state (meters,
// names, routing, output value) into the window.
//
// Its dialogs and message windows open over it, at its scale, as windows
// that belong to the host's window around it, and its list menus inside it;
// all of them go when it closes.
class TessaronAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public juce::Button::Listener,
                                     public juce::Timer,
                                     public juce::FileDragAndDropTarget,
                                     public vorn::DialogHost
{
public:
    explicit TessaronAudioProcessorEditor (TessaronAudioProcessor& processor);
    ~TessaronAudioProcessorEditor() override;

    // Dialogs open over the whole layout, at the UI scale.
    juce::Component& getDialogArea() override { return content; }

    // Closes every dialog and message window of the window and its panels.
    void closeDialogs();

    void paint (juce::Graphics& g) override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;

    void timerCallback() override;

    // The host shows the window from effEditOpen, putting it on the desktop,
    // until effEditClose deletes it; a window built only to tell the host its
    // size is never shown. Only a shown window, whose timer the host drives,
    // takes program changes from the audio thread.
    void parentHierarchyChanged() override;
    void setShownByHost (bool shown);

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // Sizes the window to the processor's UI scale and scales the drawing.
    void applyUIScale();

    // Paints part p's strip background, its solo and mute icons and its meter.
    void paintPartButton (juce::Graphics& g, juce::Rectangle<int> area, int part);

    void addAndAttachSlider (vorn::VornKnob& knob, const juce::String& parameterID);
    void addAndAttachButton (vorn::VornButton& button, const juce::String& parameterID);

    // Sets one parameter as the user's edit, inside a change gesture unless
    // the host must not see gestures for batches of values.
    void setParameterNormalised (const juce::String& parameterID,
                                 float value,
                                 bool skipGestures,
                                 juce::AudioProcessorValueTreeState& state);

    // Loads the preset that a MIDI program change asked for while the window
    // was open.
    void performPendingPresetLoad();

    //==============================================================================
    // Preset bar (EditorPresetBar.cpp).

    // Asks for a file in the preset folder, then saves the preset there
    // (savePresetToFile).
    void savePresetWithDialog();
    // Saves the state, with the parts' sound names, into the file chosen in
    // the save dialog; the file gets the preset extension. When that file
    // exists, the user is asked first.
    void savePresetToFile (const juce::File& chosenFile);
    // Writes the preset file; only once it is written do the sound names go
    // into the state and the file become the current preset. A failure is
    // shown in a message window.
    void writePresetFile (const juce::File& file);
    void loadNextPreset();
    void loadPreviousPreset();
    void showPresetListMenu();
    // One item per preset of the list (id = index + 1), the current one in
    // the highlight colour.
    juce::PopupMenu createPresetListMenu (const FileBrowsingList& presets) const;
    // Loads the file that the list's entry stands for; an index outside the
    // list loads nothing.
    void loadPresetAtIndex (FileBrowsingList presets, int index);
    // The preset files in the preset root folder, in name order, each shown
    // by its name without extension unless another one would look alike.
    FileBrowsingList getPresetFileList() const;
    // The list's entry of the current preset, or -1.
    int findCurrentPreset (const FileBrowsingList& presets) const;
    // Loads a preset file and makes it the current preset, with its parts'
    // sound names.
    void loadPresetFile (const juce::File& file, const juce::String& presetName);

    //==============================================================================
    // Part operations (EditorPartOperations.cpp).

    void buildPartParameterIdLists();
    void clearRandomRangesForAllParts();
    void clearRandomRangesForPart (int part, juce::AudioProcessorValueTreeState& state, bool skipGestures);
    void clearTriggerProbabilities();
    void cloneSelectedSoundToAll();
    void copyPartParameters (int part);
    void pastePartParameters (int part);
    void randomiseAllPartSounds();

    // Positions of the random-range companions in a part's identifier list.
    static const std::array<int, numRandomRangesPerPart> randomRangePositions;

    //==============================================================================
    // Main menu (EditorMainMenu.cpp).

    enum MainMenuItem
    {
        undoItem = 1,
        redoItem,
        scaleUpTenItem,
        scaleUpQuarterItem,
        scaleDownTenItem,
        scaleDownQuarterItem,
        originalSizeItem,
        clearTriggerProbabilitiesItem,
        clearSelectedRangesItem,
        clearAllRangesItem,
        cloneItem,
        initialiseItem,
        saveDefaultItem,
        newRandomSeedItem,
        clearMidiMapItem,
        saveMidiMapItem,
        loadMidiMapItem,
        userGuideItem,
        presetsFolderItem,
        crashLogItem,
        titleItem = -10
    };

    void showMainMenu();
    void fillMainMenu (juce::PopupMenu& menu);
    void handleMainMenuResult (int result);

    // The UI scale items: a scale given to the window, or the original size.
    // A step is stored once the host has made room for the window's new size
    // and taken back when it has not within a couple of seconds
    // (checkScaleStep), so that the window never stays cut off and never
    // opens at a size that the host refused. A step up is also taken back
    // when the whole window, the host's frame included, does not fit the
    // work area of its screen.
    void applyScaleStep (float newScale);
    void resetScale();
    void raiseScaleTo (float newScale);
    void lowerScaleTo (float newScale);
    // Called by the timer: keeps or takes back the step that waits.
    void checkScaleStep();
    // Called by the timer until the window has been seen to fit its screen:
    // a window opened at a stored scale that does not fit shows at the
    // largest scale that fits, which is not stored.
    void fitOpeningScaleToScreen();
    bool isScaleStepWaiting() const { return scaleStepOnTrial.has_value(); }
    void initialiseParameters();
    void saveCurrentStateAsDefault();

    // The user guide page installed beside the plug-in library.
    static juce::URL getDefaultUserGuideAddress();

    // The base keeps the processor as the framework's type; the editor and its
    // parts need the instrument's own fields, so this one hides it.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow-field")
    TessaronAudioProcessor& processor;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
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

    // The user guide that the "USER GUIDE" item opens: the page installed
    // beside the plug-in library.
    juce::URL userGuideAddress { getDefaultUserGuideAddress() };

    // How the items that leave the instrument reach the desktop: the default
    // browser and the file browser, without a shell between a path and them.
    // Tests replace them.
    vorn::DesktopOpener desktop;
    std::function<void (const juce::URL&)> openWebPage = [this] (const juce::URL& url)
    { desktop.openAddress (url); };
    std::function<void (const juce::File&)> revealFile = [this] (const juce::File& file)
    { desktop.revealInFileBrowser (file); };

    // Whether the user sees the whole window that holds the editor: false
    // while the host has not (yet) made room for a new size. Tests replace
    // it.
    std::function<bool()> hostShowsWholeWindow = [this] { return holderWindowIsShownWhole(); };

    // The question before a preset save replaces a file, and the message
    // when a preset or the default preset could not be written.
    vorn::SaveMessages saveMessages { this };

    // The preset save dialog.
    vorn::FileDialog presetDialog { this };

private:
    void forgetMouseButtonsHeldInWindow();
    void fitHolderWindowToEditor();
    bool holderWindowIsShownWhole();
    void keepScaleStep();
    void takeBackScaleStep();

    // The whole window around the editor (nothing where it cannot be
    // known), the editor's own size, and the work area of the screen it is
    // on; nothing while the editor is not on the desktop.
    struct WindowOnScreen
    {
        std::optional<juce::Rectangle<int>> wholeWindow;
        juce::Point<int> editorSize;
        juce::Rectangle<int> workArea;
    };

    std::optional<WindowOnScreen> findWindowOnScreen (HostWindowFrame& frame);
    static bool fitsScreen (const std::optional<WindowOnScreen>& window);

    // The whole window measured tick by tick, to see when the host is done
    // with it.
    struct SettlingWindow
    {
        std::unique_ptr<HostWindowFrame> frame; // once the window is on the desktop
        std::optional<juce::Rectangle<int>> lastWholeWindow;
        int ticksUnchanged = 0;
    };

    struct SettledWindow
    {
        bool settled;
        std::optional<WindowOnScreen> measured;
    };

    SettledWindow measureSettledWindow (SettlingWindow& watch);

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

    // A UI scale step that waits for the host to make room for it: the scale
    // before it (the one the host's window fits) and the timer ticks left.
    struct ScaleStepOnTrial
    {
        float fittingScale;
        int ticksLeft;
    };

    std::optional<ScaleStepOnTrial> scaleStepOnTrial;
    std::unique_ptr<EmbeddedWindowVisibility> windowVisibility; // while a step waits
    std::unique_ptr<SettlingWindow> stepWindow;                 // while a step up waits

    // The check of the opening scale against the screen, until the window
    // has been seen to fit (fitOpeningScaleToScreen): the host's window is
    // measured a few times, each time once it has settled.
    struct OpeningFit
    {
        int triesLeft = 4;
        SettlingWindow window;
    };

    std::unique_ptr<OpeningFit> openingFit;

    // The stored scale while the window shows a smaller one that fits the
    // screen; the processor gets it back when the window closes, unless a
    // step has been stored meanwhile.
    std::optional<float> storedScaleWhileFitted;

    bool shownByHost = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessaronAudioProcessorEditor)
};

// Makes the processor's window: the factory that the plug-in's entry hands to
// every processor it creates (TessaronAudioProcessor::EditorFactory).
juce::AudioProcessorEditor* createTessaronEditor (TessaronAudioProcessor& processor);
