// The MIDI controller map: learning, forgetting, loading and applying.

#include "tests/engine/StateTestSupport.h"
#include "vorn/core/XmlParsing.h"

#include <gtest/gtest.h>

namespace
{
using namespace statetest;

// Records what the host would be told: every parameter change and gesture,
// in order.
struct HostRecorder : juce::AudioProcessorListener
{
    // Registers on construction and unregisters on destruction. In every test the recorder is
    // created after the fixture's processor, so it is gone before the processor is.
    explicit HostRecorder (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        // Values are recorded to 4 decimal places, which the expected strings match, for example
        // "0.5039" for 64/127.
        events.add ("set " + idOf (index) + " " + juce::String (value, 4));
        lastValue = value;
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events.add ("begin " + idOf (index)); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.add ("end " + idOf (index)); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::String idOf (int index) const
    {
        // Assumes that every parameter of this processor is a RangedAudioParameter.
        return static_cast<juce::RangedAudioParameter*> (processor.getParameters()[index])->paramID;
    }

    juce::AudioProcessor& processor;
    juce::StringArray events;
    // -1 until a parameter change arrives.
    float lastValue = -1.0f;
};

class ControllerMap : public ::testing::Test
{
protected:
    void receive (std::initializer_list<std::vector<juce::uint8>> messages)
    {
        // Goes straight to the mapper, bypassing processBlock; midiWith builds the buffer from raw
        // message bytes.
        mapper().processMidiBuffer (midiWith (messages));
    }

    void learn (const juce::String& parameterID, int controller)
    {
        // The controller is sent first because learnParameter binds to the last controller
        // received; learning before any controller stores cc -1, as LearnForgetAndClear shows.
        receive ({ { 0xb0, (juce::uint8) controller, 0 } });
        mapper().learnParameter (parameterID);
    }

    bool loadMap (const juce::String& text)
    {
        // The text must parse, since the parsed element is dereferenced.
        const auto xml = juce::parseXML (text);
        return mapper().loadFromXml (*xml);
    }

    juce::String mapText() const
    {
        // One line with no XML header, so the result can be compared with the literal strings
        // below.
        return processor.ccMapper.createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }

    vorn::CCMapper& mapper() { return processor.ccMapper; }

    // A fresh processor, and therefore a fresh map, for each test.
    TessaronAudioProcessor processor;
};

TEST_F (ControllerMap, StartsEmpty)
{
    // -1 means no controller has arrived yet.
    EXPECT_EQ (mapper().lastReceivedCC.load(), -1);
    EXPECT_EQ (mapText(), "<Tessaron_MIDI_MAP/>");
}

TEST_F (ControllerMap, LearnForgetAndClear)
{
    mapper().learnParameter ("C_Level");
    EXPECT_EQ (mapText(), "<Tessaron_MIDI_MAP><C_Level cc=\"-1\"/></Tessaron_MIDI_MAP>") << "learning before any controller";

    learn ("C_Cutoff", 74);
    learn ("D_Pan", 10);
    learn ("C_Level", 7);
    // C_Level keeps its first place from the learn with no controller, because rebinding changes
    // the controller and not the position.
    EXPECT_EQ (mapText(), "<Tessaron_MIDI_MAP><C_Level cc=\"7\"/><C_Cutoff cc=\"74\"/><D_Pan cc=\"10\"/></Tessaron_MIDI_MAP>")
        << "learning again rebinds in place";

    mapper().forgetParameter ("E_Pan");
    // Neither call matches a binding: E_Pan is not bound, and "c_cutoff" differs from C_Cutoff in
    // letter case.
    mapper().forgetParameter ("c_cutoff");
    EXPECT_EQ (mapper().getNumBindings(), 3) << "forgetting an unbound parameter changes nothing; identifiers count letter case";

    mapper().forgetParameter ("C_Cutoff");
    EXPECT_EQ (mapText(), "<Tessaron_MIDI_MAP><C_Level cc=\"7\"/><D_Pan cc=\"10\"/></Tessaron_MIDI_MAP>");

    // An empty name, a leading digit, a space and '<' cannot be XML tag names.
    for (const auto* unwritable : { "", "1abc", "with space", "a<b" })
        mapper().learnParameter (unwritable);

    EXPECT_EQ (mapper().getNumBindings(), 2) << "identifiers that cannot be XML tags are ignored";

    mapper().clear();
    EXPECT_EQ (mapText(), "<Tessaron_MIDI_MAP/>");
    // An undo after clear() brings no bindings back.
    processor.undoManager.undo();
    EXPECT_EQ (mapper().getNumBindings(), 0);
}

TEST_F (ControllerMap, LoadingFromXml)
{
    learn ("C_Cutoff", 74);

    // A map with another root name is refused and leaves the current map as it was.
    EXPECT_FALSE (loadMap ("<Other_MAP><B_Level cc=\"7\"/></Other_MAP>"));
    EXPECT_EQ (mapText(), "<Tessaron_MIDI_MAP><C_Cutoff cc=\"74\"/></Tessaron_MIDI_MAP>");

    // The root name is matched without regard to letter case and then kept as written; a binding
    // for a parameter that does not exist is kept too.
    EXPECT_TRUE (loadMap ("<TESSARON_midi_map><B_Level cc=\"7\"/><No_Such_Parameter cc=\"7\"/></TESSARON_midi_map>"));
    EXPECT_EQ (mapText(), "<TESSARON_midi_map><B_Level cc=\"7\"/><No_Such_Parameter cc=\"7\"/></TESSARON_midi_map>");

    // An empty map loads successfully and removes all bindings.
    EXPECT_TRUE (loadMap ("<Tessaron_MIDI_MAP/>"));
    EXPECT_EQ (mapper().getNumBindings(), 0);
}

TEST_F (ControllerMap, AppliesTheNewestValueOfEachControllerOnAnyChannel)
{
    learn ("C_Cutoff", 74);
    learn ("C_Level", 7);
    HostRecorder host (processor);

    // Controller 74 arrives with 10 and then 127, and controller 7 with 0 and then 64, each on
    // different channels. Only the newest value of each is applied, and controller 7's parameter
    // comes first although 74 arrived first.
    receive ({ { 0xb3, 74, 10 }, { 0xbf, 7, 0 }, { 0xb0, 74, 127 }, { 0xb9, 7, 64 } });

    EXPECT_EQ (host.events, juce::StringArray ({ "begin C_Level", "set C_Level 0.5039", "end C_Level", //
                                                 "begin C_Cutoff",
                                                 "set C_Cutoff 1.0000",
                                                 "end C_Cutoff" }));
    // The last message named controller 7.
    EXPECT_EQ (mapper().lastReceivedCC.load(), 7);
}

TEST_F (ControllerMap, ValueScale)
{
    learn ("C_Pan", 1);
    HostRecorder host (processor);

    // Value / 127: 0 gives 0, 127 gives 1, and 64 gives 64 * (1 / 127), about 0.5039, compared
    // exactly as float.
    for (const auto& [value, expected] : { std::pair { 0, 0.0f }, { 127, 1.0f }, { 64, 64.0f * (1.0f / 127.0f) } })
    {
        receive ({ { 0xb0, 1, (juce::uint8) value } });
        EXPECT_EQ (host.lastValue, expected) << value;
    }
}

TEST_F (ControllerMap, SharedControllerMovesEveryBoundParameterInMapOrder)
{
    learn ("D_Level", 20);
    learn ("C_Level", 20);
    learn ("E_Level", 21);
    HostRecorder host (processor);

    // Controller 20 moves D_Level and then C_Level, the order in which they were learnt; E_Level
    // on controller 21 is set to 0.
    receive ({ { 0xb0, 21, 0 }, { 0xb0, 20, 127 } });

    EXPECT_EQ (host.events, juce::StringArray ({ "begin D_Level", "set D_Level 1.0000", "end D_Level", //
                                                 "begin C_Level",
                                                 "set C_Level 1.0000",
                                                 "end C_Level", //
                                                 "begin E_Level",
                                                 "set E_Level 0.0000",
                                                 "end E_Level" }));
}

TEST_F (ControllerMap, SkipsAllNotesOffAndMalformedMessages)
{
    // Controllers 0 and 123 are bound on purpose, so that all-notes-off and the short messages
    // could move something if they were not skipped.
    learn ("C_Level", 0);
    learn ("D_Level", 123);
    learn ("E_Level", 5);
    setNormalised (processor, "C_Level", 0.5f);
    setNormalised (processor, "D_Level", 0.5f);
    HostRecorder host (processor);

    // All-notes-off, a controller byte of 200, and messages of one and two bytes.
    receive ({ { 0xb0, 123, 0 }, { 0xb0, 200, 0 }, { 0xb0 }, { 0xb0, 0 } });
    EXPECT_TRUE (host.events.isEmpty());
    // 5 is left over from learning E_Level, so none of the skipped messages updated
    // lastReceivedCC.
    EXPECT_EQ (mapper().lastReceivedCC.load(), 5) << "controller 123 is never counted";

    // A value byte above 127 counts as 127, so the host never sees more than 1.
    receive ({ { 0xb0, 5, 0xff } });
    EXPECT_EQ (host.events, juce::StringArray ({ "begin E_Level", "set E_Level 1.0000", "end E_Level" }));
}

TEST_F (ControllerMap, BindingsThatNameNoParameterMoveNothing)
{
    // An unknown name, an exact name and the same name in lower case, all on controller 3.
    ASSERT_TRUE (loadMap ("<Tessaron_MIDI_MAP><No_Such_Parameter cc=\"3\"/><E_Level cc=\"3\"/><c_level cc=\"3\"/></Tessaron_MIDI_MAP>"));
    EXPECT_EQ (mapper().getNumBindings(), 3) << "kept, as a map of another version may hold them";
    HostRecorder host (processor);

    // Only E_Level moves: the other two bindings name no parameter, because names are matched with
    // their letter case.
    receive ({ { 0xb0, 3, 127 } });
    EXPECT_EQ (host.events, juce::StringArray ({ "begin E_Level", "set E_Level 1.0000", "end E_Level" }));
}

// A binding moves its parameter only from a controller it names: one without
// a "cc" that is a whole number from 0 to 127 is dropped when loaded, so that
// it never follows controller 0 (bank select) or any other.
TEST_F (ControllerMap, LoadedBindingsWithoutAControllerNumberAreDropped)
{
    const struct
    {
        const char* binding;
        // Only whole numbers from 0 to 127 are kept. Surrounding spaces, a single '+' and leading
        // zeros are accepted and written back in plain form. The attribute name must be lower-case
        // "cc", and other attributes and child content are dropped.
        const char* kept; // the binding as the map then holds it, or nothing
    } cases[] = {
        { "<C_Level/>", nullptr },
        { "<C_Level other=\"7\"/>", nullptr },
        { "<C_Level cc=\"\"/>", nullptr },
        { "<C_Level cc=\"soft\"/>", nullptr },
        { "<C_Level cc=\"-1\"/>", nullptr },
        { "<C_Level cc=\"128\"/>", nullptr },
        { "<C_Level cc=\"99999999999999999999\"/>", nullptr },
        { "<C_Level cc=\"7.0\"/>", nullptr },
        { "<C_Level cc=\"7 cc\"/>", nullptr },
        { "<C_Level cc=\"0x7\"/>", nullptr },
        { "<C_Level cc=\"+-7\"/>", nullptr },
        { "<C_Level CC=\"7\"/>", nullptr },
        { "<C_Level cc=\"0\"/>", "<C_Level cc=\"0\"/>" },
        { "<C_Level cc=\"127\"/>", "<C_Level cc=\"127\"/>" },
        { "<C_Level cc=\" 7 \"/>", "<C_Level cc=\"7\"/>" },
        { "<C_Level cc=\"+7\"/>", "<C_Level cc=\"7\"/>" },
        { "<C_Level cc=\"007\"/>", "<C_Level cc=\"7\"/>" },
        { "<C_Level cc=\"7\" note=\"x\"><inside/>text</C_Level>", "<C_Level cc=\"7\"/>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.binding);
        // Resets C_Level each round, so that bank select with value 0 visibly moves it only when
        // it is bound to controller 0.
        setNormalised (processor, "C_Level", 0.5f);
        // D_Level on controller 1 follows each case to show that the rest of the map loads
        // unharmed.
        ASSERT_TRUE (loadMap (juce::String ("<Tessaron_MIDI_MAP>") + c.binding + "<D_Level cc=\"1\"/></Tessaron_MIDI_MAP>"));

        const auto expected = juce::String ("<Tessaron_MIDI_MAP>") + (c.kept != nullptr ? c.kept : "") + "<D_Level cc=\"1\"/></Tessaron_MIDI_MAP>";
        EXPECT_EQ (mapText(), expected);

        receive ({ { 0xb0, 0, 0 } });
        // Only the cases that keep cc="0" may let bank select move C_Level.
        EXPECT_EQ (normalisedValueOf (processor, "C_Level") == 0.0f, c.kept != nullptr && juce::String (c.kept).contains ("\"0\""))
            << "bank select moves only a parameter bound to it";
    }
}

// Each binding costs a parameter change and a call to the host whenever its
// controller arrives: a loaded map holds each (controller, parameter) pair
// once, and at most getMaximumBindings() bindings, the first in map order.
TEST_F (ControllerMap, LoadedMapHoldsEachPairOnceAndIsBounded)
{
    const int numParameters = processor.getParameters().size();
    // The limit grows with the number of parameters.
    EXPECT_EQ (mapper().getMaximumBindings(), vorn::CCMapper::maximumBindingsPerParameter * numParameters);

    std::string copies;

    // 100000 copies of the same pair, plus "07" near the end, which names the same controller 7
    // and is therefore also a duplicate.
    for (int i = 0; i < 100000; ++i)
        copies += "<G_Level cc=\"7\"/>";

    const auto map = "<Tessaron_MIDI_MAP>" + copies + "<G_Level cc=\"8\"/><A_Level cc=\"7\"/><G_Level cc=\"07\"/></Tessaron_MIDI_MAP>";
    // Parsed with XmlParsing::parseUtf8 rather than juce::parseXML.
    ASSERT_TRUE (mapper().loadFromXml (*XmlParsing::parseUtf8 (map.data(), map.size())));
    EXPECT_EQ (mapText(), "<Tessaron_MIDI_MAP><G_Level cc=\"7\"/><G_Level cc=\"8\"/><A_Level cc=\"7\"/></Tessaron_MIDI_MAP>")
        << "one parameter may follow two controllers, and two parameters one";

    {
        HostRecorder host (processor);
        receive ({ { 0xb0, 7, 127 } });
        // Controller 7 moves G_Level and A_Level once each, despite the many copies.
        EXPECT_EQ (host.events, juce::StringArray ({ "begin G_Level", "set G_Level 1.0000", "end G_Level", //
                                                     "begin A_Level",
                                                     "set A_Level 1.0000",
                                                     "end A_Level" }));
    }

    // Every parameter on each of the first five controllers: only the first
    // maximum bindings of this map order are kept.
    juce::String everyPair;

    // numParameters bindings for each of controllers 0 to 4, in that order. If
    // maximumBindingsPerParameter is k (at most 5), the first k controllers fill the limit
    // exactly, so the last binding kept names controller k - 1.
    for (int controller = 0; controller < 5; ++controller)
        for (auto* parameter : processor.getParameters())
            everyPair << "<" << static_cast<juce::RangedAudioParameter*> (parameter)->paramID << " cc=\"" << controller << "\"/>";

    ASSERT_TRUE (loadMap ("<Tessaron_MIDI_MAP>" + everyPair + "</Tessaron_MIDI_MAP>"));
    const auto tree = mapper().copyMapTree();
    ASSERT_EQ (tree.getNumChildren(), mapper().getMaximumBindings());
    EXPECT_EQ ((int) tree.getChild (tree.getNumChildren() - 1).getProperty ("cc"), vorn::CCMapper::maximumBindingsPerParameter - 1);
}

// Learning and forgetting keep to one binding per pair too: learning rebinds
// the parameter's first binding and drops another of it to that controller;
// forgetting drops all of the parameter's bindings.
TEST_F (ControllerMap, LearningAndForgettingAParameterBoundTwice)
{
    // C_Level is bound to 3, 7 and 9, and D_Level to 7.
    ASSERT_TRUE (loadMap ("<Tessaron_MIDI_MAP><C_Level cc=\"3\"/><D_Level cc=\"7\"/><C_Level cc=\"7\"/><C_Level cc=\"9\"/></Tessaron_MIDI_MAP>"));

    learn ("C_Level", 7);
    // The first C_Level binding moves from 3 to 7, and its later binding to 7 is removed as a
    // duplicate; the binding to 9 stays.
    EXPECT_EQ (mapText(), "<Tessaron_MIDI_MAP><C_Level cc=\"7\"/><D_Level cc=\"7\"/><C_Level cc=\"9\"/></Tessaron_MIDI_MAP>");

    mapper().forgetParameter ("C_Level");
    // Forgetting removes every C_Level binding and leaves D_Level alone.
    EXPECT_EQ (mapText(), "<Tessaron_MIDI_MAP><D_Level cc=\"7\"/></Tessaron_MIDI_MAP>");
}

TEST_F (ControllerMap, EmptyMapStillNotesTheController)
{
    HostRecorder host (processor);
    receive ({ { 0xb0, 9, 100 } });

    EXPECT_TRUE (host.events.isEmpty());
    // lastReceivedCC is updated even when no binding matches, so learning still works on an empty
    // map.
    EXPECT_EQ (mapper().lastReceivedCC.load(), 9);
}

TEST_F (ControllerMap, ApplyingOneControllerDirectly)
{
    learn ("F_Drive", 30);
    mapper().applyControllerValue (30, 127);
    // Controller 31 has no binding and changes nothing.
    mapper().applyControllerValue (31, 0);

    EXPECT_FLOAT_EQ (normalisedValueOf (processor, "F_Drive"), 1.0f);
}

TEST_F (ControllerMap, ApplyingFromAParameterListenerDuringTheControllerPass)
{
    // Calls back into the mapper from inside the controller pass, only once, because the done flag
    // stops it from reacting to the change it causes itself.
    struct ApplyOnChange : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override
        {
            if (! done)
            {
                done = true;
                owner->ccMapper.applyControllerValue (21, 127);
            }
        }

        void parameterGestureChanged (int, bool) override {}

        TessaronAudioProcessor* owner = nullptr;
        bool done = false;
    };

    learn ("C_Level", 20);
    learn ("E_Level", 21);
    ApplyOnChange listener;
    listener.owner = &processor;
    processor.parameters.getParameter ("C_Level")->addListener (&listener);

    // Controller 20 moves C_Level; its listener then applies controller 21 from inside that pass,
    // which must set E_Level.
    receive ({ { 0xb0, 20, 0 } });
    processor.parameters.getParameter ("C_Level")->removeListener (&listener);

    EXPECT_FLOAT_EQ (normalisedValueOf (processor, "E_Level"), 1.0f);

    mapper().forgetParameter ("E_Level");
    // After E_Level is forgotten, controller 20 must still move C_Level, which shows the mapper
    // still works after the nested call.
    receive ({ { 0xb0, 20, 127 } });
    EXPECT_FLOAT_EQ (normalisedValueOf (processor, "C_Level"), 1.0f);
}

TEST_F (ControllerMap, ProcessBlockAppliesControllers)
{
    learn ("B_Pan", 10);
    // prepareToPlay comes before processBlock.
    processor.prepareToPlay (44100.0, 64);
    // The buffer is sized for every output channel that the processor reports.
    juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), 64);
    auto midi = midiWith ({ { 0xb2, 10, 0 } });

    processor.processBlock (buffer, midi);

    // valueOf gives the plain value: controller value 0 puts B_Pan at -100, the bottom of its
    // range.
    EXPECT_FLOAT_EQ (valueOf (processor, "B_Pan"), -100.0f);
}
} // namespace
