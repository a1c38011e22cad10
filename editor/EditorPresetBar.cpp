// The preset bar's actions: saving through a dialog, stepping to the next
// or previous preset of the preset folder, the preset list menu, presets
// asked for by MIDI program change, and preset files dropped on the window.

#include "editor/TessaronAudioProcessorEditor.h"
#include "vorn/core/FileWriting.h"
#include "vorn/core/NameLength.h"
#include "vorn/kit/dialogs/FileListMenu.h"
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
    const auto file = withSaveExtension (chosenFile, processor.presetManager.getPresetExtension());

    saveMessages.saveAfterAskingToReplace (file, [this, file]
                                           { writePresetFile (file); });
}

void TessaronAudioProcessorEditor::writePresetFile (const juce::File& file)
{
    auto& presets = processor.presetManager;

    // The sound names that go into the state and the file that becomes the
    // current preset are one step of undo, so that undoing and redoing
    // earlier steps never names a preset other than the one the user saved.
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
FileBrowsingList TessaronAudioProcessorEditor::getPresetFileList() const
{
    const auto& presets = processor.presetManager;
    return { presets.getPresetRootFolder(), presets.getPresetExtension() };
}

int TessaronAudioProcessorEditor::findCurrentPreset (const FileBrowsingList& presetFiles) const
{
    const auto& presets = processor.presetManager;
    return presetFiles.indexOfCurrent (presets.currentPresetName.get(), presets.currentPresetPath.get());
}

void TessaronAudioProcessorEditor::loadNextPreset()
{
    const auto presetFiles = getPresetFileList();
    const auto current = findCurrentPreset (presetFiles);

    if (current < 0)
        return;

    loadPresetAtIndex (presetFiles, current >= presetFiles.size() - 1 ? 0 : current + 1);
}

void TessaronAudioProcessorEditor::loadPreviousPreset()
{
    const auto presetFiles = getPresetFileList();
    const auto current = findCurrentPreset (presetFiles);

    if (current < 0)
        return;

    loadPresetAtIndex (presetFiles, current == 0 ? presetFiles.size() - 1 : current - 1);
}

juce::PopupMenu TessaronAudioProcessorEditor::createPresetListMenu (const FileBrowsingList& presetFiles) const
{
    return vorn::createFileListMenu (presetFiles, findCurrentPreset (presetFiles), vorn::palette::highlight);
}

// The list opens inside the window and goes with it.
void TessaronAudioProcessorEditor::showPresetListMenu()
{
    const auto presetFiles = getPresetFileList();

    vorn::showFileListMenu (createPresetListMenu (presetFiles), presetFiles, *presetBar.nameButton, *this, [this] (const juce::File& file)
                            { loadPresetFile (file, file.getFileNameWithoutExtension()); });
}

void TessaronAudioProcessorEditor::loadPresetAtIndex (FileBrowsingList presetFiles, int index)
{
    // The preset's name is its file's name without extension, also for an
    // entry that the list shows with its extension.
    if (juce::isPositiveAndBelow (index, presetFiles.size()))
    {
        const auto file = presetFiles.getFile (index);
        loadPresetFile (file, file.getFileNameWithoutExtension());
    }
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
    {
        const EditHistory::WholeStateLoad load (processor.editHistory);

        if (presets.loadPreset (file, processor.parameters).failed())
            return;
    }

    processor.takeSoundNamesFromState();
    presets.currentPresetName = limitNameLength (presetName);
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
