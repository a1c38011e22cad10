#pragma once

#include "editor/SoundBrowserBar.h"
#include "editor/SoundPanelSections.h"
#include "editor/SynthEngineLayout.h"
#include "engine/processor/TessaronAudioProcessor.h"
#include "vorn/core/FileBrowsingList.h"
#include "vorn/kit/CCMapperUIManager.h"
#include "vorn/kit/dialogs/FileDialog.h"
#include "vorn/kit/ParameterAttachments.h"
#include "vorn/kit/dialogs/SaveMessages.h"
#include "vorn/kit/ZKBipolarLook.h"
#include "vorn/kit/ZKTransparentLook.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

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

    //==============================================================================
    // Sound files of the shared "Sounds" folder, one part's sound each.

    // The folder of the sound files, inside the preset root folder.
    juce::File getSoundFolder() const;

    // The sound files in the sound folder, in name order, each shown by its
    // name without extension unless another one would look alike.
    FileBrowsingList findSoundFiles() const;

    // Re-reads the list when the number of sound files has changed.
    void refreshSoundList();

    void loadRandomSound();
    void loadNextSound();
    void loadPreviousSound();
    void loadSoundAtIndex (int index);

    // Shows the sound list under the sound name; the chosen sound is loaded.
    void showSoundMenu();

    // One item per listed sound (id = index + 1), the current one in the part
    // colour.
    juce::PopupMenu createSoundMenu (const juce::String& currentName) const;

    // Asks for a file name in the sound folder and saves the part's sound there.
    void showSaveSoundDialog();

    // Reads a sound file into this panel's part; a file that cannot be read,
    // or is no sound file, changes nothing.
    void loadSoundFile (const juce::File& file);

    // Writes this panel's part into the file, named by the file's name. The
    // part takes that name only once the file is written. A failed write
    // gives the system's reason in systemReason when one is asked for and
    // the system gave one.
    juce::Result saveSoundFile (const juce::File& file, juce::String* systemReason = nullptr);

    // Saves into the file chosen in the save dialog, given the sound
    // extension; when that file exists, the user is asked first. A failure
    // is shown in a message window.
    void saveSoundToChosenFile (const juce::File& chosenFile);

    // Closes the save dialog and the message windows, if open.
    void closeDialogs();

    // The file chosen in the save dialog, given the sound extension when it
    // has another one or none.
    juce::File withSoundExtension (const juce::File& chosenFile) const;

    //==============================================================================
    TessaronAudioProcessor& processor;
    const int partIndex;
    const juce::Colour partColour;

    OscSection osc;
    FilterSection filter;
    AmpEnvSection ampEnv;
    PitchEnvSection pitchEnv;
    OutSection out;
    SoundBrowserBar browser;
    const SynthEngineLayout layout;
    vorn::ParameterAttachments attachments;

    FileBrowsingList soundFiles;
    juce::DropShadowEffect dropShadow;
    juce::Random soundRandom;
    vorn::CCMapperUIManager* ccMapperUIManager;
    juce::ColourGradient topBarGradient;
    std::unique_ptr<juce::Drawable> loopOnIcon, loopOffIcon;
    std::unique_ptr<juce::Drawable> trackOnIcon, trackOffIcon;
    const juce::Colour frameRingColour;
    const juce::Colour frameFillColour;
    const juce::Colour backgroundColour;
    const juce::String soundFolderName { "Sounds" };
    const juce::String soundTag { "TESSARON_SOUND" };
    const juce::String soundNameAttribute { "Sound_Name" };
    const juce::String soundExtension { "tsnd" };

    // The question before a sound save replaces a file, and the message when
    // one fails; like the save dialog, they open over the editor's window.
    vorn::SaveMessages saveMessages { this };
    vorn::FileDialog saveSoundDialog { this };

private:
    void addAndAttachSlider (vorn::VornKnob& knob, const juce::String& parameterID);
    void addAndAttachButton (vorn::VornButton& button, const juce::String& parameterID);
    void registerForMidiLearn (vorn::MIDITarget& target, const juce::String& parameterID);

    // Binds the range sliders of a section, in order, to the "_Prob"
    // companions of the section's parameters that have a random range, then
    // restyles the group as horizontal sliders.
    template <PartSection section, size_t numSliders>
    void attachRangeSliders (RandomRangeSliders<numSliders>& group, juce::LookAndFeel* look);
    juce::String getParameterID (const juce::String& baseID) const;

    void buildOscSection (juce::LookAndFeel* bipolarLook);
    void buildFilterSection (juce::LookAndFeel* bipolarLook);
    void buildAmpEnvSection (juce::LookAndFeel* bipolarLook);
    void buildPitchEnvSection (juce::LookAndFeel* bipolarLook, juce::LookAndFeel* transparentLook);
    void buildOutSection (juce::LookAndFeel* transparentLook);
    void buildBrowser (juce::LookAndFeel* transparentLook);
    void addAndMakeAllVisible (std::initializer_list<juce::Component*> components);

    void placeKnob (juce::Component& knob, juce::Rectangle<int> cell);
    void placeRangeSlider (juce::Component& slider, const juce::Component& knob, juce::Rectangle<int> cell);
    void placeLabelAbove (juce::Rectangle<int> controlBounds, juce::Label& caption);
    void placeSections();
    void placeTopBar();

    void drawSectionFrame (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour headerColour, const juce::String& title) const;
    static void drawLink (juce::Graphics& g, const juce::Component& from, const juce::Component& to, juce::Colour colour);

    // Sound-file attributes: one parameter, or one parameter and its
    // random-range companion.
    void writePartParameter (juce::XmlElement& element, const juce::String& baseID) const;
    void writePartParameterWithRange (juce::XmlElement& element, const juce::String& baseID) const;
    void readPartParameter (const juce::XmlElement& element, const juce::String& baseID, bool withGestures);
    void readPartParameterWithRange (const juce::XmlElement& element, const juce::String& baseID, bool withGestures);
    // The list's entry of the part's sound, known by the part's sound name
    // and, among entries of that name, by the file this panel last loaded or
    // saved; -1 when no entry has the name.
    int findCurrentSound (const juce::String& soundName) const;

    // The sound file this panel last loaded or saved.
    juce::File lastSoundFile;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthEngineComponent)
};
