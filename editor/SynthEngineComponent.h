#pragma once

#include "engine/TessaronAudioProcessor.h"
#include "vorn/CCMapperUIManager.h"
#include "vorn/ZKBipolarLook.h"
#include "vorn/ZKTransparentLook.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The sound editor of one part: its sound browser, random amount and the
// five sections of knobs, switches and random-range sliders.
class SynthEngineComponent : public juce::Component,
                             public juce::Button::Listener
{
public:
    SynthEngineComponent (TessaronAudioProcessor& processor,
                          int partIndex,
                          const juce::Colour& partColour,
                          vorn::CCMapperUIManager* ccMapperUIManager,
                          vorn::ZKBipolarLook* bipolarLook,
                          vorn::ZKTransparentLook* transparentLook);
    ~SynthEngineComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    // Called by the editor's timer: the amount text and the part's sound name.
    void updateFromTimer();

    // Sound files of the shared "Sounds" folder.
    void refreshSoundList();
    void loadSoundAtIndex (int index);

    TessaronAudioProcessor& processor;
    const int partIndex;
    const juce::Colour partColour;
    juce::StringArray soundFiles;
    juce::Random soundRandom;
};
