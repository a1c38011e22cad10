// The preset bar's actions: saving through a dialog, stepping to the next
// or previous preset of the preset folder, the preset list menu, presets
// asked for by MIDI program change, and preset files dropped on the window.

#include "editor/TessaronAudioProcessorEditor.h"
#include "vorn/core/FolderListing.h"
#include "vorn/kit/Palette.h"

//==============================================================================
void TessaronAudioProcessorEditor::savePresetWithDialog()
{
    const auto& presets = processor.presetManager;

    presetDialog.show ({ "Save Preset", true, presets.getPresetRootFolder(), presets.getPresetWildcard() },
                       [this] (const juce::File& chosenFile)
                       { savePresetToFile (chosenFile); });
}

void TessaronAudioProcessorEditor::savePresetToFile (const juce::File& chosenFile)
{
    const auto extension = processor.presetManager.getPresetExtension();
    const auto file = chosenFile.hasFileExtension (extension) ? chosenFile : chosenFile.withFileExtension (extension);

    saveMessages.saveAfterAskingToReplace (file, [this, file]
                                           { writePresetFile (file); });
}

void TessaronAudioProcessorEditor::writePresetFile (const juce::File& file)
{
    auto& presets = processor.presetManager;

    // The sound names that go into the state are one undoable step.
    const auto action = processor.editHistory.beginAction();
    juce::Result result = juce::Result::ok();
    juce::String systemReason;

    {
        const std::lock_guard<std::recursive_mutex> lock (processor.stateChangeLock);
        auto state = processor.parameters.copyState();
        processor.putSoundNamesIntoTree (state);
        result = presets.savePreset (state, file, &systemReason);

        if (result.wasOk())
        {
            processor.putSoundNamesIntoTree (processor.parameters.state);
            presets.currentPresetName = file.getFileNameWithoutExtension();
            presets.currentPresetPath = file.getFullPathName();
        }
    }

    if (result.failed())
    {
        saveMessages.showSaveFailure ("Save Preset", file, result.getErrorMessage(), systemReason);
        return;
    }

    if (file.getParentDirectory() == presets.getPresetListFolder())
        processor.refreshPresetList();
}

//==============================================================================
juce::StringArray TessaronAudioProcessorEditor::getPresetFileList() const
{
    juce::StringArray names;
    const auto& presets = processor.presetManager;

    for (const auto& file : listFilesInNameOrder (presets.getPresetRootFolder(), presets.getPresetExtension()))
        names.add (file.getFileNameWithoutExtension());

    return names;
}

void TessaronAudioProcessorEditor::loadNextPreset()
{
    const auto presetNames = getPresetFileList();
    const auto current = presetNames.indexOf (processor.presetManager.currentPresetName.get());

    if (current < 0)
        return;

    loadPresetAtIndex (presetNames, current >= presetNames.size() - 1 ? 0 : current + 1);
}

void TessaronAudioProcessorEditor::loadPreviousPreset()
{
    const auto presetNames = getPresetFileList();
    const auto current = presetNames.indexOf (processor.presetManager.currentPresetName.get());

    if (current < 0)
        return;

    loadPresetAtIndex (presetNames, current == 0 ? presetNames.size() - 1 : current - 1);
}

juce::PopupMenu TessaronAudioProcessorEditor::createPresetListMenu (const juce::StringArray& presetNames) const
{
    juce::PopupMenu menu;
    const auto currentName = processor.presetManager.currentPresetName.get();

    for (int index = 0; index < presetNames.size(); ++index)
    {
        if (presetNames[index] == currentName)
            menu.addColouredItem (index + 1, presetNames[index], vorn::palette::highlight, true, false);
        else
            menu.addItem (index + 1, presetNames[index], true, false);
    }

    return menu;
}

void TessaronAudioProcessorEditor::showPresetListMenu()
{
    const auto presetNames = getPresetFileList();
    // The list opens inside the window and goes with it.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (presetBar.nameButton.get())
                             .withParentComponent (&getDialogArea())
                             .withDeletionCheck (*this)
                             .withItemThatMustBeVisible (1)
                             .withMinimumWidth (40)
                             .withMaximumNumColumns (4);

    createPresetListMenu (presetNames).showMenuAsync (options, [safeThis = juce::Component::SafePointer<TessaronAudioProcessorEditor> (this), presetNames] (int result)
                                                      {
                                                          if (safeThis != nullptr && result > 0)
                                                              safeThis->loadPresetAtIndex (presetNames, result - 1); });
}

void TessaronAudioProcessorEditor::loadPresetAtIndex (juce::StringArray presetNames, int index)
{
    const auto& presets = processor.presetManager;
    const auto name = juce::isPositiveAndBelow (index, presetNames.size()) ? presetNames[index] : juce::String();
    auto file = presets.getPresetRootFolder().getChildFile (name + "." + presets.getPresetExtension());

    // The list also holds files whose extension is written in other letters.
    if (! file.existsAsFile())
        for (const auto& listed : listFilesInNameOrder (presets.getPresetRootFolder(), presets.getPresetExtension()))
            if (listed.getFileNameWithoutExtension() == name)
                file = listed;

    loadPresetFile (file, name);
}

void TessaronAudioProcessorEditor::loadPresetFile (const juce::File& file, const juce::String& presetName)
{
    auto& presets = processor.presetManager;

    // A preset load from the window is one step of undo, which brings back
    // the values, the sound names and the preset it replaced.
    const auto action = processor.editHistory.beginAction();
    const std::lock_guard<std::recursive_mutex> lock (processor.stateChangeLock);

    // A file that cannot be read changes nothing, not even the preset name,
    // as a program change that fails to load does.
    if (presets.loadPreset (file, processor.parameters).failed())
        return;

    processor.takeSoundNamesFromState();
    presets.currentPresetName = presetName;
    presets.currentPresetPath = file.getFullPathName();
}

//==============================================================================
bool TessaronAudioProcessorEditor::isInterestedInFileDrag (const juce::StringArray&) { return true; }

void TessaronAudioProcessorEditor::filesDropped (const juce::StringArray& files, int, int)
{
    const auto path = files[0];

    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return;

    const juce::File file (path);

    if (file.existsAsFile() && file.hasFileExtension (processor.presetManager.getPresetExtension()))
        loadPresetFile (file, file.getFileNameWithoutExtension());
}
