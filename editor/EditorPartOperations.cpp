// Operations on whole parts: clearing random ranges and trigger
// probabilities, cloning one part's sound to the others, copying a part into
// the processor's clipboard and pasting it, and a random sound for every part.

#include "editor/SynthEngineComponent.h"
#include "editor/TessaronAudioProcessorEditor.h"

namespace
{
// The places of the random-range companions in an order.
constexpr std::array<int, numRandomRangesPerPart> getCompanionPlaces (const PartParameterView& view)
{
    // Walks the view's rows in order, keeping a running index of each row's first parameter in the
    // flattened ID list; a row with a random range gets its companion at that index plus one. Rows
    // of 2, 1 and 2 parameters with ranges on the first and third give places 1 and 4. Slots left
    // unfilled stay 0.
    std::array<int, numRandomRangesPerPart> places {};
    size_t next = 0;
    int place = 0;

    for (const auto* row : view)
    {
        if (row->hasRandomRange)
            places[next++] = place + 1;

        place += row->getNumParameters();
    }

    return places;
}
} // namespace

// Computed once from partListOrder, the same order that buildPartParameterIdLists uses, so each
// position picks out the companion in every part's list.
const std::array<int, numRandomRangesPerPart> TessaronAudioProcessorEditor::randomRangePositions = getCompanionPlaces (PartParameterViews::partListOrder);

// Fills the per-part lists that the clear and clone operations index by position; they must be
// built before any of those runs.
void TessaronAudioProcessorEditor::buildPartParameterIdLists()
{
    for (int part = 0; part < numParts; ++part)
        partParameterIds[(size_t) part] = getPartParameterIDs (PartParameterViews::partListOrder, part, processor.parameterIDs);
}

//==============================================================================
void TessaronAudioProcessorEditor::clearRandomRangesForPart (int part, juce::AudioProcessorValueTreeState& state, bool skipGestures)
{
    // The part is not checked here: callers pass the selected part or a loop index below numParts.
    const auto& list = partParameterIds[(size_t) part];

    // Normalised 0.5 is a range of 0: no random movement.
    for (const auto position : randomRangePositions)
        setParameterNormalised (list[position], 0.5f, skipGestures, state);
}

void TessaronAudioProcessorEditor::clearRandomRangesForAllParts()
{
    for (int part = 0; part < numParts; ++part)
        clearRandomRangesForPart (part, processor.parameters, processor.randomiser.hostIsAbletonLive);
}

void TessaronAudioProcessorEditor::clearTriggerProbabilities()
{
    // Each part's trigger probability goes to normalised 1.0, the top of its range.
    for (int part = 0; part < numParts; ++part)
        setParameterNormalised (getPartParameterID (processor.parameterIDs.triggerProbability, part), 1.0f,
                                processor.randomiser.hostIsAbletonLive, processor.parameters);
}

void TessaronAudioProcessorEditor::cloneSelectedSoundToAll()
{
    // Every part's list follows the same order, so a position names the same control in the source
    // and the target; IDs that the parameters object does not know are skipped.
    const auto& source = partParameterIds[(size_t) selectedPart];
    const auto skipGestures = processor.randomiser.hostIsAbletonLive;

    for (int target = 0; target < numParts; ++target)
    {
        if (target == selectedPart)
            continue;

        const auto& targetList = partParameterIds[(size_t) target];

        for (int position = 0; position < source.size(); ++position)
            if (auto* parameter = processor.parameters.getParameter (source[position]))
                setParameterNormalised (targetList[position], parameter->getValue(), skipGestures, processor.parameters);
    }
}

void TessaronAudioProcessorEditor::copyPartParameters (int part)
{
    // A part outside 0 to numParts - 1 copies nothing and leaves any earlier clipboard as it was.
    if (! juce::isPositiveAndBelow (part, numParts))
        return;

    // Copy and paste both use clipboardOrder, so each clipboard slot maps back to the same control
    // in any part.
    const auto clipboardIDs = getPartParameterIDs (PartParameterViews::clipboardOrder, part, processor.parameterIDs);

    for (int position = 0; position < clipboardIDs.size(); ++position)
        if (auto* parameter = processor.parameters.getParameter (clipboardIDs[position]))
            processor.partClipboard[(size_t) position] = parameter->getValue();

    // Paste does nothing until a copy has set this.
    processor.clipboardFilled = true;
}

void TessaronAudioProcessorEditor::pastePartParameters (int part)
{
    if (! processor.clipboardFilled || ! juce::isPositiveAndBelow (part, numParts))
        return;

    const auto clipboardIDs = getPartParameterIDs (PartParameterViews::clipboardOrder, part, processor.parameterIDs);
    const auto skipGestures = processor.randomiser.hostIsAbletonLive;

    for (int position = 0; position < clipboardIDs.size(); ++position)
        setParameterNormalised (clipboardIDs[position], processor.partClipboard[(size_t) position], skipGestures, processor.parameters);
}

void TessaronAudioProcessorEditor::randomiseAllPartSounds()
{
    for (int part = 0; part < numParts; ++part)
    {
        // A tab whose content is not a synth panel is passed over.
        auto* panel = dynamic_cast<SynthEngineComponent*> (tabs.getTabContentComponent (part));

        if (panel == nullptr)
            continue;

        // The draw advances the panel's generator also when the folder holds
        // no sound, and an index outside the list loads nothing.
        panel->refreshSoundList();
        // With 5 sounds the draw gives 0 to 4; with none, nextInt (1) gives 0.
        panel->loadSoundAtIndex (panel->soundRandom.nextInt (juce::jmax (1, panel->soundFiles.size())));
    }
}
