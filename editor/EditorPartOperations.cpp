// Operations on whole parts: clearing random ranges and trigger
// probabilities, cloning one part's sound to the others, copying a part into
// the processor's clipboard and pasting it, and a random sound for every part.

#include "editor/SynthEngineComponent.h"
#include "editor/TessaronAudioProcessorEditor.h"

namespace
{
constexpr int partListSize = 36;
} // namespace

const std::array<int, 14> TessaronAudioProcessorEditor::randomRangePositions { 1, 3, 5, 7, 9, 11, 14, 16, 18, 20, 22, 24, 26, 29 };

int TessaronAudioProcessorEditor::listPositionOfClipboardPosition (int clipboardPosition)
{
    // The list holds the random velocity amount at 33 and the trigger
    // probability at 34; the clipboard holds them the other way round.
    if (clipboardPosition == 33)
        return 34;

    if (clipboardPosition == 34)
        return 33;

    return clipboardPosition;
}

void TessaronAudioProcessorEditor::buildPartParameterIdLists()
{
    const auto& ids = processor.parameterIDs;
    const auto withRange = [] (const juce::String& baseID)
    { return juce::StringArray { baseID, baseID + "_Prob" }; };

    juce::StringArray baseList;
    for (const auto* ranged : { &ids.carrierFreq, &ids.modulatorFreq, &ids.fmDepth, &ids.oscillatorFeedback, &ids.cutoff, &ids.resonance })
        baseList.addArray (withRange (*ranged));

    baseList.add (ids.filterMode);

    for (const auto* ranged : { &ids.filterModDepth, &ids.ampEnvAttack, &ids.ampEnvRelease, &ids.ampEnvAttackCurve,
                                &ids.ampEnvReleaseCurve, &ids.pitchEnvRelease, &ids.pitchEnvReleaseCurve })
        baseList.addArray (withRange (*ranged));

    baseList.add (ids.pitchEnvLoop);
    baseList.addArray (withRange (ids.pitchEnvDepth));
    baseList.addArray ({ ids.level, ids.pan, ids.velocityTracking, ids.velocityRandomAmount, ids.triggerProbability, ids.drive });
    jassert (baseList.size() == partListSize);

    for (int part = 0; part < numParts; ++part)
    {
        auto& list = partParameterIds[(size_t) part];
        list.clear();

        for (const auto& baseID : baseList)
            list.add (getPartParameterID (baseID, part));
    }
}

//==============================================================================
void TessaronAudioProcessorEditor::clearRandomRangesForPart (int part, juce::AudioProcessorValueTreeState& state, bool skipGestures)
{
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
    for (int part = 0; part < numParts; ++part)
        setParameterNormalised (getPartParameterID (processor.parameterIDs.triggerProbability, part), 1.0f,
                                processor.randomiser.hostIsAbletonLive, processor.parameters);
}

void TessaronAudioProcessorEditor::cloneSelectedSoundToAll()
{
    const auto& source = partParameterIds[(size_t) selectedPart];
    const auto skipGestures = processor.randomiser.hostIsAbletonLive;

    for (int target = 0; target < numParts; ++target)
    {
        if (target == selectedPart)
            continue;

        const auto& targetList = partParameterIds[(size_t) target];

        for (int position = 0; position < partListSize; ++position)
            if (auto* parameter = processor.parameters.getParameter (source[position]))
                setParameterNormalised (targetList[position], parameter->getValue(), skipGestures, processor.parameters);
    }
}

void TessaronAudioProcessorEditor::copyPartParameters (int part)
{
    if (! juce::isPositiveAndBelow (part, numParts))
        return;

    const auto& list = partParameterIds[(size_t) part];

    for (int position = 0; position < partListSize; ++position)
        if (auto* parameter = processor.parameters.getParameter (list[listPositionOfClipboardPosition (position)]))
            processor.partClipboard[(size_t) position] = parameter->getValue();

    processor.clipboardFilled = true;
}

void TessaronAudioProcessorEditor::pastePartParameters (int part)
{
    if (! processor.clipboardFilled || ! juce::isPositiveAndBelow (part, numParts))
        return;

    const auto& list = partParameterIds[(size_t) part];
    const auto skipGestures = processor.randomiser.hostIsAbletonLive;

    for (int position = 0; position < partListSize; ++position)
        setParameterNormalised (list[listPositionOfClipboardPosition (position)], processor.partClipboard[(size_t) position],
                                skipGestures, processor.parameters);
}

void TessaronAudioProcessorEditor::randomiseAllPartSounds()
{
    for (int part = 0; part < numParts; ++part)
    {
        auto* panel = dynamic_cast<SynthEngineComponent*> (tabs.getTabContentComponent (part));

        if (panel == nullptr)
            continue;

        // The draw advances the panel's generator also when the folder holds
        // no sound, and an index outside the list loads nothing.
        panel->refreshSoundList();
        panel->loadSoundAtIndex (panel->soundRandom.nextInt (juce::jmax (1, panel->soundFiles.size())));
    }
}
