#include "engine/processor/TessaronAudioProcessor.h"
#include "tests/UiTestSupport.h"
#include "vorn/kit/CCMapperUIManager.h"
#include "vorn/kit/ParameterAttachments.h"
#include "vorn/kit/ParameterControlFactories.h"

#include <gtest/gtest.h>

namespace
{
using UiTestSupport::mouseEventOn;
using UiTestSupport::runMessagesFor;
using UiTestSupport::runMessagesUntil;

constexpr int alt = juce::ModifierKeys::altModifier;
constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
constexpr int leftButton = juce::ModifierKeys::leftButtonModifier;
constexpr int rightButton = juce::ModifierKeys::rightButtonModifier;
constexpr int middleButton = juce::ModifierKeys::middleButtonModifier;

juce::Component* openMenuWindow()
{
    auto& modal = *juce::ModalComponentManager::getInstance();
    return modal.getNumModalComponents() > 0 ? modal.getModalComponent (0) : nullptr;
}

bool menuIsOpen() { return openMenuWindow() != nullptr; }

// Picks an item of the open mapping menu with the keyboard, as a user may:
// the down key highlights the first item, then each next one.
void chooseMenuItem (int itemNumber)
{
    auto* menu = openMenuWindow();
    ASSERT_NE (menu, nullptr);

    for (int i = 0; i < itemNumber; ++i)
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));

    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (runMessagesUntil ([]
                                   { return ! menuIsOpen(); }));
}

void dismissMenu()
{
    if (auto* menu = openMenuWindow())
        menu->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));

    ASSERT_TRUE (runMessagesUntil ([]
                                   { return ! menuIsOpen(); }));
}

// A window like the editor's: a knob and a switch attached to their
// parameters and registered with the controller-map manager.
class MidiLearnWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.enableAllBuses();
        processor.prepareToPlay (48000.0, 256);

        attachments.attachSlider (*knob, cutoffID);
        attachments.attachButton (*button, loopID);

        knob->parameterID = cutoffID;
        knob->addChangeListener (&manager);
        button->parameterID = loopID;
        button->addChangeListener (&manager);

        window.setSize (300, 200);
        window.addAndMakeVisible (*knob);
        window.addAndMakeVisible (*button);
        knob->setBounds (20, 20, 80, 80);
        button->setBounds (150, 40, 60, 24);

        // A menu closes itself while none of the process's windows has the
        // keyboard focus.
        window.setWantsKeyboardFocus (true);
        window.addToDesktop (0);
        window.setVisible (true);
        window.toFront (true);
        ASSERT_TRUE (runMessagesUntil ([this]
                                       {
                                           window.grabKeyboardFocus();
                                           return window.getPeer() != nullptr && window.getPeer()->isFocused(); }));

        // The pointer rests away from where menus open, so that it
        // highlights no item.
        juce::Desktop::setMousePosition ({ 1900, 1400 });
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        runMessagesFor (50);
    }

    void sendController (int controller, int value)
    {
        juce::AudioBuffer<float> buffer (32, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (2, controller, value), 0);
        processor.processBlock (buffer, midi);
    }

    float cutoff() const { return processor.parameters.getParameter (cutoffID)->getValue(); }

    // A press on the control with the given keys and mouse button, then the
    // rest of a gesture: a drag, the release, and a second press of a
    // double-click.
    template <typename Control>
    void pressAndDrag (Control& control, int keys, int buttonKey)
    {
        const auto mods = keys | buttonKey;
        control.mouseDown (mouseEventOn (control, mods));
        control.mouseDrag (mouseEventOn (control, mods, 1, { 0.0f, -60.0f }));
        control.mouseUp (mouseEventOn (control, keys, 1, { 0.0f, -60.0f }));
        control.mouseDoubleClick (mouseEventOn (control, keys, 2));
    }

    TessaronAudioProcessor processor;
    vorn::CCMapperUIManager manager { &processor.ccMapper };
    std::unique_ptr<vorn::VornKnob> knob = vorn::createKnob (juce::Colours::red);
    std::unique_ptr<vorn::VornButton> button = vorn::createButton ("LOOP", juce::Colours::red);
    juce::Component window;
    vorn::ParameterAttachments attachments { &processor.parameters }; // destroyed before the controls
    const juce::String cutoffID = getPartParameterID ("Cutoff", 0);
    const juce::String loopID = getPartParameterID ("Pitch_Env_Loop", 0);
};

// Learn through the menu, a controller then moves the parameter through the
// block; forget through the menu (opened the other way, with Ctrl and the
// right button), and the controller moves it no more.
TEST_F (MidiLearnWindowTest, MappingPressLearnsAndForgetsABindingThroughTheMenu)
{
    sendController (20, 10); // the last controller received

    knob->mouseDown (mouseEventOn (*knob, alt | rightButton));
    ASSERT_TRUE (runMessagesUntil (menuIsOpen));
    chooseMenuItem (vorn::MIDITarget::assignToLastCCItem);

    ASSERT_TRUE (runMessagesUntil ([this]
                                   { return processor.ccMapper.getNumBindings() == 1; }));
    EXPECT_FALSE (knob->learnRequest);

    sendController (20, 127);
    EXPECT_EQ (cutoff(), 1.0f);
    EXPECT_TRUE (runMessagesUntil ([this]
                                   { return knob->getValue() == knob->getMaximum(); }));

    knob->mouseDown (mouseEventOn (*knob, ctrl | rightButton));
    ASSERT_TRUE (runMessagesUntil (menuIsOpen));
    chooseMenuItem (vorn::MIDITarget::clearCCMappingItem);

    ASSERT_TRUE (runMessagesUntil ([this]
                                   { return processor.ccMapper.getNumBindings() == 0; }));
    sendController (20, 0);
    EXPECT_EQ (cutoff(), 1.0f);
}

// Any mouse button with Alt, and the right button with Ctrl (for desktops
// that take Alt with a mouse button for themselves), open the menu and
// nothing else: the knob keeps its value (the framework's attachment would
// reset it to the default on an Alt-click or a double-click), the switch
// keeps its state, and dismissing the menu sets no request.
TEST_F (MidiLearnWindowTest, MappingPressOpensOnlyTheMenu)
{
    processor.parameters.getParameter (cutoffID)->setValueNotifyingHost (0.8f);
    ASSERT_TRUE (runMessagesUntil ([this]
                                   { return std::abs (knob->valueToProportionOfLength (knob->getValue()) - 0.8) < 0.01; }));
    const auto knobValue = knob->getValue();
    const auto switchState = button->getToggleState();

    const std::pair<int, int> mappingPresses[] = { { alt, leftButton }, { alt, rightButton }, { alt, middleButton }, { ctrl, rightButton } };

    for (const auto& [keys, buttonKey] : mappingPresses)
    {
        pressAndDrag (*knob, keys, buttonKey);
        ASSERT_TRUE (runMessagesUntil (menuIsOpen)) << keys << " " << buttonKey;
        dismissMenu();

        pressAndDrag (*button, keys, buttonKey);
        ASSERT_TRUE (runMessagesUntil (menuIsOpen)) << keys << " " << buttonKey;
        dismissMenu();
    }

    runMessagesFor (100);
    EXPECT_EQ (knob->getValue(), knobValue);
    EXPECT_NEAR (processor.parameters.getParameter (cutoffID)->getValue(), 0.8f, 1.0e-6f);
    EXPECT_EQ (button->getToggleState(), switchState);
    EXPECT_FALSE (knob->learnRequest || knob->forgetRequest || button->learnRequest || button->forgetRequest);
    EXPECT_EQ (processor.ccMapper.getNumBindings(), 0);
}

// A plain right click is an ordinary press, a left click with Ctrl too, and
// an Alt-press on a control bound to no parameter too: no menu.
TEST_F (MidiLearnWindowTest, OrdinaryPressesOpenNoMenu)
{
    const auto press = mouseEventOn (*knob, rightButton);
    knob->mouseDown (press);
    knob->mouseUp (press);

    const auto ctrlClick = mouseEventOn (*button, ctrl | leftButton);
    button->mouseDown (ctrlClick);
    button->mouseUp (ctrlClick);
    EXPECT_TRUE (button->getToggleState()); // the ordinary press clicked it

    button->parameterID = {};
    const auto altPress = mouseEventOn (*button, alt | leftButton);
    button->mouseDown (altPress);
    button->mouseUp (altPress);

    runMessagesFor (300);
    EXPECT_FALSE (menuIsOpen());
    EXPECT_FALSE (button->getToggleState()); // clicked once more
}
} // namespace
