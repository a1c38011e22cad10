// The main menu behind the cog button: undo and redo, the UI scale, clearing
// and cloning, initialising, the default preset, a new random seed, the MIDI
// map files, and the ways out of the instrument (user guide, presets folder,
// crash log).

#include "editor/ScreenFit.h"
#include "editor/TessaronAudioProcessorEditor.h"
#include "engine/platform/CrashLog.h"
#include "vorn/core/SharedConstants.h"

namespace
{
// The user guide ships beside the plug-in library.
const char* const userGuideFileName = "Tessaron-user-guide.html";

using Item = TessaronAudioProcessorEditor::MainMenuItem;

juce::PopupMenu createMenu (std::initializer_list<std::pair<Item, const char*>> items)
{
    juce::PopupMenu menu;

    for (const auto& [id, text] : items)
        menu.addItem (id, text);

    return menu;
}

juce::PopupMenu createScaleMenu (float scale)
{
    auto menu = createMenu ({ { Item::scaleUpTenItem, "+10%" },
                              { Item::scaleUpQuarterItem, "+25%" },
                              { Item::scaleDownTenItem, "-10%" },
                              { Item::scaleDownQuarterItem, "-25%" },
                              { Item::originalSizeItem, "ORIGINAL SIZE" } });

    // The percentage is cut, not rounded: a scale of 1.5999999 shows 159 %.
    const auto percent = (int) (scale * 100.0f);
    menu.addItem (Item::titleItem, "SCALE : " + juce::String (percent) + "%", false);
    return menu;
}

juce::PopupMenu createClearMenu()
{
    return createMenu ({ { Item::clearTriggerProbabilitiesItem, "CLEAR TRIGGER PROBABILITIES" },
                         { Item::clearSelectedRangesItem, "CLEAR RANDOM RANGES FOR SELECTED PART" },
                         { Item::clearAllRangesItem, "CLEAR RANDOM RANGES FOR ALL PARTS" } });
}

juce::PopupMenu createMidiMapMenu()
{
    return createMenu ({ { Item::clearMidiMapItem, "CLEAR" }, { Item::saveMidiMapItem, "SAVE" }, { Item::loadMidiMapItem, "LOAD" } });
}
} // namespace

juce::URL TessaronAudioProcessorEditor::getDefaultUserGuideAddress()
{
    // For a plug-in the framework's executable file is the loaded library.
    const auto library = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    return juce::URL (library.getSiblingFile (userGuideFileName));
}

//==============================================================================
void TessaronAudioProcessorEditor::showMainMenu()
{
    juce::PopupMenu menu;
    fillMainMenu (menu);

    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (menuButton.get())
                             .withItemThatMustBeVisible (undoItem)
                             .withMinimumWidth (40);

    menu.showMenuAsync (options, [safeThis = juce::Component::SafePointer<TessaronAudioProcessorEditor> (this)] (int result)
                        {
                            if (safeThis != nullptr)
                                safeThis->handleMainMenuResult (result); });
}

void TessaronAudioProcessorEditor::fillMainMenu (juce::PopupMenu& menu)
{
    menu.addItem (undoItem, "UNDO");
    menu.addItem (redoItem, "REDO");
    menu.addSubMenu ("UI SCALE", createScaleMenu (processor.uiScale));
    menu.addSubMenu ("CLEAR", createClearMenu());
    menu.addItem (cloneItem, "CLONE SELECTED SOUND TO ALL");
    menu.addItem (initialiseItem, "INITIALIZE PARAMETERS");
    menu.addItem (saveDefaultItem, "SAVE CURRENT STATE AS DEFAULT");
    menu.addItem (newRandomSeedItem, "NEW RANDOM SEED");
    menu.addSubMenu ("MIDI MAP", createMidiMapMenu());
    menu.addItem (userGuideItem, "USER GUIDE");
    menu.addItem (presetsFolderItem, "OPEN PRESETS DIRECTORY");
    menu.addItem (crashLogItem, "GO TO CRASH LOG");
    menu.addItem (titleItem, (productName + " " + versionString).toUpperCase(), false);
}

void TessaronAudioProcessorEditor::handleMainMenuResult (int result)
{
    if (result == undoItem)
    {
        processor.editHistory.undo();
        return;
    }

    if (result == redoItem)
    {
        processor.editHistory.redo();
        return;
    }

    const auto action = processor.editHistory.beginAction();

    switch (result)
    {
        case scaleUpTenItem: raiseScaleTo (processor.uiScale + 0.1f); break;
        case scaleUpQuarterItem: raiseScaleTo (processor.uiScale + 0.25f); break;
        case scaleDownTenItem: lowerScaleTo (processor.uiScale - 0.1f); break;
        case scaleDownQuarterItem: lowerScaleTo (processor.uiScale - 0.25f); break;
        case originalSizeItem: resetScale(); break;
        case clearTriggerProbabilitiesItem: clearTriggerProbabilities(); break;
        case clearSelectedRangesItem: clearRandomRangesForPart (selectedPart, processor.parameters, processor.randomiser.hostIsAbletonLive); break;
        case clearAllRangesItem: clearRandomRangesForAllParts(); break;
        case cloneItem: cloneSelectedSoundToAll(); break;
        case initialiseItem: initialiseParameters(); break;
        case saveDefaultItem: saveCurrentStateAsDefault(); break;
        case newRandomSeedItem: processor.randomiser.random.setSeedRandomly(); break;
        case clearMidiMapItem: ccMapperUI.clearMidiMap(); break;
        case saveMidiMapItem: ccMapperUI.saveMidiMap(); break;
        case loadMidiMapItem: ccMapperUI.loadMidiMap(); break;
        case userGuideItem: openWebPage (userGuideAddress); break;
        case presetsFolderItem: revealFile (processor.presetManager.getPresetRootFolder()); break;
        case crashLogItem: revealFile (getCrashLogFile()); break;
        default: break; // dismissed, or a title line
    }
}

// The default preset holds the parts' sound names, as a saved preset does,
// so that a new instance starts with the names that belong to its sounds.
// They go into the saved copy only: the state itself is left as it is. A
// save that fails says why, as the other saves do.
void TessaronAudioProcessorEditor::saveCurrentStateAsDefault()
{
    auto result = juce::Result::ok();
    juce::String systemReason;

    {
        const std::lock_guard<std::recursive_mutex> lock (processor.stateChangeLock);
        auto state = processor.parameters.copyState();
        processor.putSoundNamesIntoTree (state);
        result = processor.presetManager.saveUserDefault (state, &systemReason);
    }

    if (result.failed())
        saveMessages.showSaveFailure ("SAVE CURRENT STATE AS DEFAULT",
                                      processor.presetManager.getUserDefaultPresetFile(),
                                      result.getErrorMessage(),
                                      systemReason);
}

//==============================================================================
namespace
{
// How long the host has to make room for a new window size: about two
// seconds of the editor's timer. Hosts that take the size do so within a
// few of its ticks, also those that answer late.
constexpr int scaleStepTicks = 34;

// The smallest scale the menu offers.
constexpr float smallestScale = 1.0f;

// How long the host's window has to stay the same before it is measured
// against the screen: a third of a second.
constexpr int windowSettleTicks = 5;
} // namespace

void TessaronAudioProcessorEditor::applyScaleStep (float newScale)
{
    // While a step waits, the host's window still fits the scale before it.
    const auto fittingScale = scaleStepOnTrial ? scaleStepOnTrial->fittingScale : processor.uiScale;

    processor.uiScale = newScale;
    applyUIScale();

    scaleStepOnTrial = ScaleStepOnTrial { fittingScale, scaleStepTicks };
    checkScaleStep();
}

void TessaronAudioProcessorEditor::checkScaleStep()
{
    if (! scaleStepOnTrial)
        return;

    if (! hostShowsWholeWindow())
    {
        if (--scaleStepOnTrial->ticksLeft <= 0)
            takeBackScaleStep();

        return;
    }

    // A step down is kept wherever it leaves the window, so that a window too
    // large for its screen can always be made smaller.
    if (processor.uiScale <= scaleStepOnTrial->fittingScale)
    {
        keepScaleStep();
        return;
    }

    // A step up is kept when the whole window fits the work area of its
    // screen, measured once the host is done with the new size: a size
    // asked of it while it is still busy with the one before may be lost.
    // Where the host's frame cannot be known, the editor alone has to fit.
    if (stepWindow == nullptr)
        stepWindow = std::make_unique<SettlingWindow>();

    const auto window = measureSettledWindow (*stepWindow);

    if (! window.settled && --scaleStepOnTrial->ticksLeft > 0)
        return;

    if (fitsScreen (window.measured))
        keepScaleStep();
    else
        takeBackScaleStep();
}

bool TessaronAudioProcessorEditor::fitsScreen (const std::optional<WindowOnScreen>& window)
{
    if (! window)
        return true;

    const auto whole = window->wholeWindow.value_or (juce::Rectangle<int> ({}, window->editorSize));
    return ScreenFit::fits ({ juce::jmax (whole.getWidth(), window->editorSize.x), juce::jmax (whole.getHeight(), window->editorSize.y) },
                            window->workArea);
}

std::optional<TessaronAudioProcessorEditor::WindowOnScreen> TessaronAudioProcessorEditor::findWindowOnScreen (HostWindowFrame& frame)
{
    auto* holder = getParentComponent();

    if (holder == nullptr || ! holder->isOnDesktop())
        return {};

    const auto wholeWindow = frame.findWholeWindowArea (*holder);
    const auto* screen = juce::Desktop::getInstance().getDisplays().getDisplayForRect (wholeWindow.value_or (holder->getScreenBounds()));

    if (screen == nullptr)
        return {};

    return WindowOnScreen { wholeWindow, { getWidth(), getHeight() }, screen->userArea };
}

// The window is settled once its whole window has stayed the same for a
// few ticks, or at once where that cannot be known.
TessaronAudioProcessorEditor::SettledWindow TessaronAudioProcessorEditor::measureSettledWindow (SettlingWindow& watch)
{
    auto* holder = getParentComponent();

    if (holder == nullptr || ! holder->isOnDesktop())
        return { true, {} };

    if (watch.frame == nullptr)
        watch.frame = std::make_unique<HostWindowFrame>();

    const auto window = findWindowOnScreen (*watch.frame);

    if (! window || ! window->wholeWindow)
        return { true, window };

    if (window->wholeWindow != watch.lastWholeWindow)
    {
        watch.lastWholeWindow = window->wholeWindow;
        watch.ticksUnchanged = 0;
        return { false, window };
    }

    return { ++watch.ticksUnchanged >= windowSettleTicks, window };
}

// The window's frame is known once the window shows, and is taken to add the
// same width and height at every scale. A host may still be busy with its
// window then, and its window may take a size asked for earlier again, with
// the editor in it. So the window is measured once it has settled, and an
// editor that the host has given another size is given its own again first.
void TessaronAudioProcessorEditor::fitOpeningScaleToScreen()
{
    if (openingFit == nullptr)
        return;

    // A step that the user takes decides the scale from then on.
    if (scaleStepOnTrial || openingFit->triesLeft <= 0 || processor.uiScale <= smallestScale)
    {
        openingFit.reset();
        return;
    }

    auto* holder = getParentComponent();

    if (holder == nullptr || ! holder->isOnDesktop())
        return;

    const auto window = measureSettledWindow (openingFit->window);

    if (! window.settled || ! window.measured)
        return;

    // Where the whole window can be found, nothing is measured until it
    // shows; elsewhere the editor alone has to fit.
    if (! window.measured->wholeWindow && openingFit->window.frame->canFindWholeWindows())
        return;

    openingFit->window.ticksUnchanged = 0;
    --openingFit->triesLeft;

    const juce::Point<int> unscaledSize { layout.editorWidth, layout.editorHeight };
    const auto& measured = *window.measured;

    if (measured.editorSize != ScreenFit::editorSizeAt (processor.uiScale, unscaledSize))
    {
        applyUIScale();
        return;
    }

    const auto whole = measured.wholeWindow.value_or (juce::Rectangle<int> ({}, measured.editorSize));
    const juce::Point<int> frameAddition { juce::jmax (0, whole.getWidth() - measured.editorSize.x),
                                           juce::jmax (0, whole.getHeight() - measured.editorSize.y) };
    const auto fittingScale = ScreenFit::largestFittingScale (processor.uiScale, smallestScale, unscaledSize,
                                                              frameAddition, measured.workArea);

    if (fittingScale >= processor.uiScale)
    {
        openingFit.reset();
        return;
    }

    if (! storedScaleWhileFitted)
        storedScaleWhileFitted = processor.uiScale;

    processor.uiScale = fittingScale;
    applyUIScale();
}

void TessaronAudioProcessorEditor::keepScaleStep()
{
    scaleStepOnTrial.reset();
    windowVisibility.reset();
    stepWindow.reset();
    storedScaleWhileFitted.reset();
    processor.setUIScale (processor.uiScale);

    // The host's windows may have grown after the step's first paint, which
    // then did not reach the screen where they still were too small.
    if (auto* holder = getParentComponent())
        holder->repaint();
}

// The host did not take the new size: the window goes back to the scale
// that it fits, and the refused one is not stored.
void TessaronAudioProcessorEditor::takeBackScaleStep()
{
    processor.uiScale = scaleStepOnTrial->fittingScale;
    scaleStepOnTrial.reset();
    windowVisibility.reset();
    stepWindow.reset();
    applyUIScale();
}

// The window that holds the editor is the plug-in client's, on the desktop
// inside the host's windows; an editor without one has nothing to wait for.
bool TessaronAudioProcessorEditor::holderWindowIsShownWhole()
{
    auto* holder = getParentComponent();

    if (holder == nullptr || ! holder->isOnDesktop())
        return true;

    if (windowVisibility == nullptr)
        windowVisibility = std::make_unique<EmbeddedWindowVisibility>();

    return windowVisibility->isShownWhole (*holder);
}

void TessaronAudioProcessorEditor::resetScale()
{
    applyScaleStep (1.0f);
}

void TessaronAudioProcessorEditor::raiseScaleTo (float newScale)
{
    if (newScale == 1.0f)
        resetScale();
    else
        applyScaleStep (juce::jlimit (1.0f, 2.0f, newScale));
}

void TessaronAudioProcessorEditor::lowerScaleTo (float newScale)
{
    if (newScale > 1.0f)
        applyScaleStep (newScale);
    else
        resetScale();
}

void TessaronAudioProcessorEditor::initialiseParameters()
{
    const auto skipGestures = processor.randomiser.hostIsAbletonLive;

    for (auto* parameter : processor.getParameters())
        vorn::ControlEdits::writeAsUsersEdit (&processor.editHistory, *parameter, parameter->getDefaultValue(), ! skipGestures);
}
