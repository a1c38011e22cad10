#include "editor/SynthEngineComponent.h"

SynthEngineComponent::SynthEngineComponent (TessaronAudioProcessor& processorToEdit,
                                            int part,
                                            const juce::Colour& colour,
                                            vorn::CCMapperUIManager*,
                                            vorn::ZKBipolarLook*,
                                            vorn::ZKTransparentLook*)
    : processor (processorToEdit), partIndex (part), partColour (colour)
{
    setOpaque (true);
    setSize (860, 320);
}

SynthEngineComponent::~SynthEngineComponent() = default;

void SynthEngineComponent::paint (juce::Graphics& g) { g.fillAll (partColour.darker (2.0f)); }

void SynthEngineComponent::resized() {}

void SynthEngineComponent::buttonClicked (juce::Button*) {}

void SynthEngineComponent::updateFromTimer() {}

void SynthEngineComponent::refreshSoundList() {}

void SynthEngineComponent::loadSoundAtIndex (int) {}
