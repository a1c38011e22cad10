#pragma once

#include "editor/TessaronAudioProcessorEditor.h"
#include "tests/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

// A processor with its editor open (made active, as the host's window makes
// it), and helpers to look at parameters by identifier and at the change
// gestures that reach the host.
class EditorActionFixture : public ::testing::Test,
                            public juce::AudioProcessorListener
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<TessaronAudioProcessor> (createTessaronEditor);
        processor->randomiser.hostIsAbletonLive = false;
        openShownWindow();
        ASSERT_NE (editor, nullptr);
        processor->addListener (this);

        // Nothing in these tests may open a browser or a file manager.
        editor->openWebPage = [this] (const juce::URL& url)
        { openedPages.push_back (url); };
        editor->revealFile = [this] (const juce::File& file)
        { revealedFiles.push_back (file); };

        presetRoot = processor->presetManager.getPresetRootFolder();
    }

    // A new window, shown as the host shows it from effEditOpen: program
    // changes go to its timer.
    void openShownWindow()
    {
        editor.reset (dynamic_cast<TessaronAudioProcessorEditor*> (processor->createEditorIfNeeded()));

        if (editor != nullptr)
            editor->setShownByHost (true);
    }

    void TearDown() override
    {
        processor->removeListener (this);
        editor.reset();
        processor.reset();

        for (auto& file : presetRoot.findChildFiles (juce::File::findFiles, false, "*"))
            file.deleteFile();

        presetRoot.getChildFile ("MIDI").deleteRecursively();
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gesturesBegun; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gesturesEnded; }

    juce::RangedAudioParameter& parameter (const juce::String& baseID, int part)
    {
        return *processor->parameters.getParameter (getPartParameterID (baseID, part));
    }

    float value (const juce::String& baseID, int part) { return parameter (baseID, part).getValue(); }
    void set (const juce::String& baseID, int part, float normalised) { parameter (baseID, part).setValueNotifyingHost (normalised); }

    std::vector<float> allValues() const
    {
        std::vector<float> values;

        for (auto* p : processor->getParameters())
            values.push_back (p->getValue());

        return values;
    }

    // The identifiers of the parameters whose values differ.
    std::set<juce::String> changedIDs (const std::vector<float>& before) const
    {
        std::set<juce::String> changed;
        const auto& params = processor->getParameters();

        for (int i = 0; i < params.size(); ++i)
            if (params[i]->getValue() != before[(size_t) i])
                changed.insert (dynamic_cast<juce::RangedAudioParameter*> (params[i])->paramID);

        return changed;
    }

    // Gives every parameter but the switches a random value.
    void scrambleParameters (int seed)
    {
        juce::Random random (seed);

        for (auto* p : processor->getParameters())
            p->setValueNotifyingHost (random.nextFloat());
    }

    void resetGestureCounts() { gesturesBegun = gesturesEnded = 0; }

    void click (juce::Button& button) { editor->buttonClicked (&button); }

    // Lets the framework's timers and asynchronous messages run.
    static void runMessages (int milliseconds = 120) { UiTestSupport::runMessagesFor (milliseconds); }

    // A block of the host, here on the calling thread.
    void processBlock (juce::MidiBuffer midi = {})
    {
        juce::AudioBuffer<float> buffer (32, 256);
        processor->processBlock (buffer, midi);
    }

    // A block with one program change, as the host's audio thread sends it.
    void sendProgramChange (int program)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::programChange (3, program), 10);
        processBlock (midi);
    }

    // The window's knob of a parameter: on a strip, the output knob, or in
    // a part's sound panel, shown or not.
    juce::Slider& knobOf (const juce::String& parameterID)
    {
        auto* knob = dynamic_cast<juce::Slider*> (findControl (*editor, parameterID));

        for (int part = 0; part < numParts && knob == nullptr; ++part)
            knob = dynamic_cast<juce::Slider*> (findControl (*editor->tabs.getTabContentComponent (part), parameterID));

        EXPECT_NE (knob, nullptr) << parameterID;
        return *knob;
    }

    // Moves a knob as the mouse does while it drags it (inside a
    // juce::Slider::ScopedDragNotification), to a normalised value.
    static void moveKnob (juce::Slider& knob, float normalised)
    {
        knob.setValue (knob.proportionOfLengthToValue (normalised), juce::sendNotificationSync);
    }

    juce::File writePreset (const juce::File& file)
    {
        processor->presetManager.savePreset (processor->parameters.copyState(), file);
        return file;
    }

    static juce::Component* findControl (juce::Component& parent, const juce::String& parameterID)
    {
        for (auto* child : parent.getChildren())
        {
            if (child->getComponentID() == parameterID)
                return child;

            if (auto* found = findControl (*child, parameterID))
                return found;
        }

        return nullptr;
    }

    std::unique_ptr<TessaronAudioProcessor> processor;
    std::unique_ptr<TessaronAudioProcessorEditor> editor;
    juce::File presetRoot;
    std::vector<juce::URL> openedPages;
    std::vector<juce::File> revealedFiles;
    int gesturesBegun = 0;
    int gesturesEnded = 0;
};
