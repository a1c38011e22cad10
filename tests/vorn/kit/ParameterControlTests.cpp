#include "engine/processor/TessaronAudioProcessor.h"
#include "tests/ThemeColours.h"
#include "tests/UiTestSupport.h"
#include "vorn/kit/ParameterAttachments.h"
#include "vorn/kit/ParameterControlFactories.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using UiTestSupport::mouseEventOn;

TEST (ParameterControlFactories, KnobIsAPlainVerticalDragKnobUntilAttached)
{
    const auto knob = vorn::createKnob (theme::filterAccent);

    EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob->getMinimum(), 0.0);
    EXPECT_EQ (knob->getMaximum(), 1.0);
    EXPECT_EQ (knob->getInterval(), 0.001);
    EXPECT_EQ (knob->getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (knob->findColour (juce::Slider::backgroundColourId), theme::controlBackground.withAlpha (0.0f));
    EXPECT_EQ (knob->findColour (juce::Slider::rotarySliderFillColourId), theme::filterAccent);
    EXPECT_FALSE (knob->getWantsKeyboardFocus());
    EXPECT_NE (knob->getCachedComponentImage(), nullptr); // repainted from its cached image
    EXPECT_TRUE (knob->getParameterID().isEmpty());
    EXPECT_FALSE (knob->learnRequest || knob->forgetRequest);
}

// The switch toggles on every click and shows its state only in the text
// colour.
TEST (ParameterControlFactories, ButtonIsAnOnOffSwitchOnTheDarkFace)
{
    const auto button = vorn::createButton ("LOOP", theme::pitchEnvAccent);
    button->setBounds (0, 0, 40, 20);
    button->setVisible (true);

    EXPECT_EQ (button->getButtonText(), "LOOP");
    EXPECT_EQ (button->findColour (juce::TextButton::buttonColourId), theme::controlBackground);
    EXPECT_EQ (button->findColour (juce::TextButton::buttonOnColourId), theme::controlBackground);
    EXPECT_EQ (button->findColour (juce::TextButton::textColourOnId), theme::pitchEnvAccent);
    EXPECT_EQ (button->findColour (juce::TextButton::textColourOffId), theme::lightText);
    EXPECT_FALSE (button->getWantsKeyboardFocus());

    for (const bool expectedState : { true, false, true })
    {
        const auto click = mouseEventOn (*button, juce::ModifierKeys::leftButtonModifier);
        button->mouseDown (click);
        button->mouseUp (click);
        EXPECT_EQ (button->getToggleState(), expectedState);
    }
}

// Without a parameter identifier an Alt-press is an ordinary press: no menu
// is asked for (none could open here without a display).
TEST (ParameterControlFactories, AltPressOnAnUnboundButtonIsAnOrdinaryPress)
{
    const auto button = vorn::createButton ("M", theme::outAccent);
    button->setBounds (0, 0, 40, 20);
    button->setVisible (true);

    const auto press = mouseEventOn (*button, juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
    button->mouseDown (press);
    button->mouseUp (press);

    EXPECT_TRUE (button->getToggleState());
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

class ParameterAttachmentsTest : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.parameters.getParameter (id); }

    TessaronAudioProcessor processor;
    const juce::String cutoffID = getPartParameterID ("Cutoff", 2);
    const juce::String loopID = getPartParameterID ("Pitch_Env_Loop", 2);
};

TEST_F (ParameterAttachmentsTest, AttachingGivesTheControlItsParameter)
{
    auto knob = vorn::createKnob (juce::Colours::red);
    auto button = vorn::createButton ("LOOP", juce::Colours::red);
    parameter (cutoffID).setValueNotifyingHost (0.25f);
    parameter (loopID).setValueNotifyingHost (1.0f);

    vorn::ParameterAttachments attachments (&processor.parameters);
    attachments.attachSlider (*knob, cutoffID);
    attachments.attachButton (*button, loopID);

    const auto range = parameter (cutoffID).getNormalisableRange();
    EXPECT_EQ (knob->getMinimum(), range.start);
    EXPECT_EQ (knob->getMaximum(), range.end);
    EXPECT_NEAR (knob->getValue(), range.convertFrom0to1 (0.25f), 1.0e-3 * (range.end - range.start));
    EXPECT_EQ (knob->getComponentID(), cutoffID);
    EXPECT_TRUE (button->getToggleState());
    EXPECT_EQ (button->getComponentID(), loopID);

    // The attachment holder leaves the learn identifier to the caller.
    EXPECT_TRUE (knob->getParameterID().isEmpty());

    knob->setValue (range.convertFrom0to1 (0.75f), juce::sendNotificationSync);
    EXPECT_NEAR (parameter (cutoffID).getValue(), 0.75f, 1.0e-3f);
}

// The holder is destroyed before its controls: afterwards neither side moves
// the other, and the controls outlive it safely.
TEST_F (ParameterAttachmentsTest, DestroyingTheHolderDetachesEveryControl)
{
    auto knob = vorn::createKnob (juce::Colours::red);
    auto button = vorn::createButton ("LOOP", juce::Colours::red);

    {
        vorn::ParameterAttachments attachments (&processor.parameters);
        attachments.attachSlider (*knob, cutoffID);
        attachments.attachButton (*button, loopID);
    }

    const auto cutoffBefore = parameter (cutoffID).getValue();
    const auto knobBefore = knob->getValue();

    knob->setValue (knob->getMaximum(), juce::sendNotificationSync);
    button->setToggleState (! button->getToggleState(), juce::sendNotificationSync);
    EXPECT_EQ (parameter (cutoffID).getValue(), cutoffBefore);
    EXPECT_EQ (parameter (loopID).getValue(), 0.0f);

    knob->setValue (knobBefore, juce::dontSendNotification);
    parameter (cutoffID).setValueNotifyingHost (0.9f);
    UiTestSupport::runMessagesFor (50);
    EXPECT_EQ (knob->getValue(), knobBefore);
}

// Counts the change gestures that begin and end on one parameter, as the
// host hears of them.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begun : ended); }

    int begun = 0, ended = 0;
};

// A holder destroyed during a drag (the window closes under the user's hand)
// ends the drag's change gesture; one destroyed after the drag ended sends
// no second end.
TEST_F (ParameterAttachmentsTest, DestroyingTheHolderMidDragEndsTheGesture)
{
    for (const bool releasedFirst : { false, true })
    {
        auto knob = vorn::createKnob (juce::Colours::red);
        knob->setBounds (0, 0, 40, 40);
        GestureCounter gestures;
        parameter (cutoffID).addListener (&gestures);

        {
            vorn::ParameterAttachments attachments (&processor.parameters);
            attachments.attachSlider (*knob, cutoffID);

            const auto held = juce::ModifierKeys::leftButtonModifier;
            knob->mouseDown (mouseEventOn (*knob, held));
            knob->mouseDrag (mouseEventOn (*knob, held, 1, { 0.0f, -20.0f }));
            EXPECT_EQ (gestures.begun, 1);

            if (releasedFirst)
                knob->mouseUp (mouseEventOn (*knob, {}, 1, { 0.0f, -20.0f }));

            EXPECT_EQ (gestures.ended, releasedFirst ? 1 : 0);
        }

        EXPECT_EQ (gestures.begun, 1) << "released first: " << releasedFirst;
        EXPECT_EQ (gestures.ended, 1) << "released first: " << releasedFirst;
        parameter (cutoffID).removeListener (&gestures);
    }
}
// Hears which writes the controls tell of, as the undo history does.
struct ToldEdits : vorn::ControlEdits
{
    void controlEditStarts (const juce::AudioProcessorParameter&) override { ++told; }
    void controlEditEnds (const juce::AudioProcessorParameter&) override {}

    int told = 0;
};

// A slider that tells of the value it shows from its parameter, late and
// outside the attachment's own update, after the parameter has moved on
// from outside (a mapped controller on the audio thread): the echo is no
// edit, and the parameter keeps the outside value.
TEST_F (ParameterAttachmentsTest, SliderNeverWritesBackTheValueItShows)
{
    auto knob = vorn::createKnob (juce::Colours::red);
    ToldEdits edits;
    vorn::ParameterAttachments attachments (&processor.parameters, &edits);
    attachments.attachSlider (*knob, cutoffID);
    parameter (cutoffID).setValueNotifyingHost (0.25f);
    UiTestSupport::runMessagesFor (20);
    const auto shown = knob->getValue();

    knob->setValue (knob->getMaximum(), juce::dontSendNotification);
    knob->setValue (shown, juce::sendNotificationAsync);
    std::thread ([this]
                 { parameter (cutoffID).setValueNotifyingHost (0.75f); })
        .join();
    UiTestSupport::runMessagesFor (50);

    EXPECT_NEAR (parameter (cutoffID).getValue(), 0.75f, 1.0e-3f);
    EXPECT_EQ (edits.told, 0);

    // What the user gives the slider is written, and told of.
    knob->setValue (knob->proportionOfLengthToValue (0.5), juce::sendNotificationSync);
    EXPECT_NEAR (parameter (cutoffID).getValue(), 0.5f, 1.0e-3f);
    EXPECT_GT (edits.told, 0);
}
} // namespace
