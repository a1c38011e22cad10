#include "editor/SynthEngineComponent.h"

#include "engine/SharedConstants.h"

juce::File SynthEngineComponent::getSoundFolder() const
{
    return juce::File (presetRootPath + juce::File::getSeparatorString() + soundFolderName);
}

juce::StringArray SynthEngineComponent::findSoundFiles() const { return {}; }
void SynthEngineComponent::refreshSoundList() {}
void SynthEngineComponent::loadRandomSound() {}
void SynthEngineComponent::loadNextSound() {}
void SynthEngineComponent::loadPreviousSound() {}
void SynthEngineComponent::loadSoundAtIndex (int) {}
void SynthEngineComponent::showSoundMenu() {}
void SynthEngineComponent::showSaveSoundDialog() {}
void SynthEngineComponent::loadSoundFile (const juce::File&) {}
void SynthEngineComponent::saveSoundFile (const juce::File&) {}
void SynthEngineComponent::writePartParameter (juce::XmlElement&, const juce::String&) const {}
void SynthEngineComponent::writePartParameterWithRange (juce::XmlElement&, const juce::String&) const {}
void SynthEngineComponent::readPartParameter (const juce::XmlElement&, const juce::String&, bool) {}
void SynthEngineComponent::readPartParameterWithRange (const juce::XmlElement&, const juce::String&, bool) {}
int SynthEngineComponent::findCurrentSound() const { return -1; }
