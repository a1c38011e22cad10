/*
 * Tests the processor's parameter set: the names of the twelve parts, the record of base
 * identifiers, the value-to-text formatters, and the 457 parameters the host sees. For those it
 * checks order, names, labels, defaults, ranges, snapping, handling of non-finite values and the
 * randomiser's lists. Free functions are called directly. The ParameterSet fixture builds a fresh
 * TessaronAudioProcessor for each test and reaches parameters by host index, by identifier through
 * processor.parameters, or through the per-part pointer slots.
 */
#include "engine/processor/TessaronAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace
{
TEST (PartNames, KeysAndDisplayNames)
{
    EXPECT_EQ (getPartName (0), "C");
    EXPECT_EQ (getPartName (1), "C_Sharp");
    EXPECT_EQ (getPartName (11), "B");
    EXPECT_EQ (getPartName (12), "C");
    // Indices outside 0..11 give "C" for both 12 and -1, so the index is not taken modulo 12.
    EXPECT_EQ (getPartName (-1), "C");

    const char* const displayNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    for (int part = 0; part < numParts; ++part)
        EXPECT_EQ (getPartDisplayName (part), displayNames[part]);

    // A part's identifier is its key name, an underscore, then the base identifier.
    EXPECT_EQ (getPartParameterID ("Cutoff", 11), "B_Cutoff");
    EXPECT_EQ (getPartParameterID ("Carrier_Freq_Prob", 1), "C_Sharp_Carrier_Freq_Prob");
}

TEST (ParameterIDsRecord, HoldsTheBaseIdentifiersInOrder)
{
    const ParameterIDs ids;
    // Pointers to members let one loop check every field by name, on the original record and on a
    // copy.
    const std::pair<juce::String ParameterIDs::*, const char*> fields[] = {
        { &ParameterIDs::carrierFreq, "Carrier_Freq" },
        { &ParameterIDs::modulatorFreq, "Modulator_Freq" },
        { &ParameterIDs::fmDepth, "FM_Depth" },
        { &ParameterIDs::oscillatorFeedback, "Oscillator_Feedback" },
        { &ParameterIDs::ampEnvAttack, "Amp_Env_Attack" },
        { &ParameterIDs::ampEnvRelease, "Amp_Env_Release" },
        { &ParameterIDs::ampEnvAttackCurve, "Amp_Env_Attack_Curve" },
        { &ParameterIDs::ampEnvReleaseCurve, "Amp_Env_Release_Curve" },
        { &ParameterIDs::cutoff, "Cutoff" },
        { &ParameterIDs::resonance, "Resonance" },
        { &ParameterIDs::filterMode, "Filter_Mode" },
        { &ParameterIDs::filterModDepth, "Filter_Mod_Depth" },
        { &ParameterIDs::pitchEnvRelease, "Pitch_Env_Release" },
        { &ParameterIDs::pitchEnvReleaseCurve, "Pitch_Env_Release_Curve" },
        { &ParameterIDs::pitchEnvLoop, "Pitch_Env_Loop" },
        { &ParameterIDs::pitchEnvDepth, "Pitch_Env_Depth" },
        { &ParameterIDs::triggerProbability, "Trigger_Probability" },
        { &ParameterIDs::level, "Level" },
        { &ParameterIDs::velocityTracking, "Velocity_Tracking" },
        { &ParameterIDs::pan, "Pan" },
        { &ParameterIDs::solo, "Solo" },
        { &ParameterIDs::mute, "Mute" },
        { &ParameterIDs::velocityRandomAmount, "Velocity_Random_Amount" },
        { &ParameterIDs::drive, "Drive" },
        { &ParameterIDs::outputAmplitude, "Output_Amplitude" },
    };

    const ParameterIDs copy (ids);

    for (const auto& [field, expected] : fields)
    {
        EXPECT_EQ (ids.*field, expected);
        EXPECT_EQ (copy.*field, expected);
    }
}

struct TextCase
{
    // Points at one of the free formatter functions, so one parameterised test covers them all.
    juce::String (*function) (float);
    float value;
    const char* text;
};

class ValueTexts : public ::testing::TestWithParam<TextCase>
{
};

TEST_P (ValueTexts, FormatValues)
{
    EXPECT_EQ (GetParam().function (GetParam().value), GetParam().text);
}

// Boundaries traced: -70 dB and below read "-INF dB", and values from 0 up get a "+". Hertz and
// milliseconds round halves to the even neighbour: 219.5 and 220.5 both give 220, 221.5 gives 222,
// and 0.5 gives 0. Filter mode rounds to the nearest of its four names: 3.4 is 3 (NOTCH), while
// 3.6 (which rounds to 4) and -1 give empty text. Test names are just the case index.
INSTANTIATE_TEST_SUITE_P (
    Boundaries,
    ValueTexts,
    ::testing::Values (TextCase { decibelsValueToText, -70.0f, "-INF dB" },
                       TextCase { decibelsValueToText, -80.0f, "-INF dB" },
                       TextCase { decibelsValueToText, -69.99f, "-69.99 dB" },
                       TextCase { decibelsValueToText, -6.0f, "-6.00 dB" },
                       TextCase { decibelsValueToText, 0.0f, "+0.00 dB" },
                       TextCase { decibelsValueToText, 12.0f, "+12.00 dB" },
                       TextCase { hertzValueToText, 219.5f, "220 Hz" },
                       TextCase { hertzValueToText, 220.5f, "220 Hz" },
                       TextCase { hertzValueToText, 221.5f, "222 Hz" },
                       TextCase { millisecondsValueToText, 200.0f, "200 Ms" },
                       TextCase { millisecondsValueToText, 0.5f, "0 Ms" },
                       TextCase { percentValueToText, 100.0f, "100.00 %" },
                       TextCase { percentValueToText, -20.0f, "-20.00 %" },
                       TextCase { filterModeValueToText, 0.49f, "LPF" },
                       TextCase { filterModeValueToText, 1.0f, "HPF" },
                       TextCase { filterModeValueToText, 2.0f, "BPF" },
                       TextCase { filterModeValueToText, 3.4f, "NOTCH" },
                       TextCase { filterModeValueToText, 3.6f, "" },
                       TextCase { filterModeValueToText, -1.0f, "" }),
    [] (const auto& testInfo)
    { return std::to_string (testInfo.index); });

TEST (PartParameterPointersRecord, StartsWithNullPointers)
{
    const PartParameterPointers pointers;

    // A default-constructed record has every slot null until the processor fills it.
    for (auto* pointer : pointers.values)
        EXPECT_EQ (pointer, nullptr);
}

//==============================================================================
class ParameterSet : public ::testing::Test
{
protected:
    TessaronAudioProcessor processor;

    // The host's list holds base parameter objects; the cast gives access to IDs, ranges and value
    // text.
    juce::RangedAudioParameter* parameterAt (int index)
    {
        return dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
    }

    juce::String idAt (int index) { return parameterAt (index)->getParameterID(); }
};

TEST_F (ParameterSet, HostIndicesFollowCreationOrder)
{
    // 457 is 12 parts × 38 parameters each, plus Output_Amplitude last.
    ASSERT_EQ (processor.getParameters().size(), 457);

    EXPECT_EQ (idAt (0), "C_Carrier_Freq");
    EXPECT_EQ (idAt (1), "C_Carrier_Freq_Prob");
    EXPECT_EQ (idAt (20), "C_Filter_Mode");
    EXPECT_EQ (idAt (21), "C_Filter_Mod_Depth");
    EXPECT_EQ (idAt (22), "C_Filter_Mod_Depth_Prob");
    EXPECT_EQ (idAt (27), "C_Pitch_Env_Loop");
    EXPECT_EQ (idAt (30), "C_Trigger_Probability");
    EXPECT_EQ (idAt (31), "C_Velocity_Random_Amount");
    EXPECT_EQ (idAt (33), "C_Level");
    EXPECT_EQ (idAt (37), "C_Mute");
    EXPECT_EQ (idAt (54), "C_Sharp_Cutoff");
    // Index 418 is 11 × 38, the first parameter of part 11 (B); 455 is its last; 54 is 38 + 16,
    // Cutoff of part 1.
    EXPECT_EQ (idAt (418), "B_Carrier_Freq");
    EXPECT_EQ (idAt (455), "B_Mute");
    EXPECT_EQ (idAt (456), "Output_Amplitude");

    for (int index = 0; index < 456; ++index)
        EXPECT_TRUE (idAt (index).startsWith (getPartName (index / numParametersPerPart) + "_")) << index;
}

TEST_F (ParameterSet, DisplayNamesAndLabels)
{
    EXPECT_EQ (parameterAt (38 + 1)->getName (100), "C# Carrier Frequency Probability");
    // 6 × 38 + 16 = 244 is part 6's Cutoff. The host name uses the display name "F#" with a space,
    // not the identifier's "F_Sharp_".
    EXPECT_EQ (parameterAt (6 * 38 + 16)->getName (100), "F# Cutoff");
    EXPECT_EQ (parameterAt (31)->getName (100), "C Random Velocity");
    EXPECT_EQ (parameterAt (456)->getName (100), "Output Amplitude");

    EXPECT_EQ (parameterAt (0)->getLabel(), "Hz");
    EXPECT_EQ (parameterAt (1)->getLabel(), "");
    EXPECT_EQ (parameterAt (8)->getLabel(), "Ms");
    EXPECT_EQ (parameterAt (12)->getLabel(), "");
    EXPECT_EQ (parameterAt (33)->getLabel(), "dB");
    EXPECT_EQ (parameterAt (35)->getLabel(), "%");
}

TEST_F (ParameterSet, DefaultsInRealUnits)
{
    for (int part = 0; part < numParts; ++part)
    {
        const auto& pointers = processor.partParameters[(size_t) part];

        // get returns plain values in the parameter's own units, such as -6 dB or 11000 Hz, not
        // normalised 0..1 values.
        EXPECT_FLOAT_EQ (pointers.get (PartSlot::triggerProbability), 100.0f);
        EXPECT_FLOAT_EQ (pointers.get (PartSlot::level), -6.0f);
        EXPECT_FLOAT_EQ (pointers.get (PartSlot::cutoff), 11000.0f);
        EXPECT_FLOAT_EQ (pointers.get (PartSlot::carrierFreq), 220.0f);
        EXPECT_FLOAT_EQ (pointers.get (PartSlot::modulatorFreq), 220.0f);
        EXPECT_FLOAT_EQ (pointers.get (PartSlot::ampEnvAttack), 10.0f);
        EXPECT_FLOAT_EQ (pointers.get (PartSlot::ampEnvRelease), 200.0f);
        EXPECT_FLOAT_EQ (pointers.get (PartSlot::pitchEnvRelease), 200.0f);
        EXPECT_FLOAT_EQ (pointers.get (PartSlot::ampEnvAttackCurve), 1.0f);
        EXPECT_FLOAT_EQ (pointers.get (PartSlot::ampEnvReleaseCurve), 1.0f);
        EXPECT_FLOAT_EQ (pointers.get (PartSlot::pitchEnvReleaseCurve), 1.0f);

        // Every probability companion starts at 0.
        for (auto slot : { PartSlot::carrierFreqProb, PartSlot::modulatorFreqProb, PartSlot::fmDepthProb, PartSlot::oscillatorFeedbackProb, PartSlot::cutoffProb, PartSlot::resonanceProb, PartSlot::filterModDepthProb, PartSlot::ampEnvAttackProb, PartSlot::ampEnvReleaseProb, PartSlot::ampEnvAttackCurveProb, PartSlot::ampEnvReleaseCurveProb, PartSlot::pitchEnvReleaseProb, PartSlot::pitchEnvReleaseCurveProb, PartSlot::pitchEnvDepthProb })
            EXPECT_EQ (pointers.get (slot), 0.0f);
    }

    EXPECT_EQ (processor.outputAmplitude->load(), 0.0f);
}

TEST_F (ParameterSet, EverySlotPointsAtItsOwnParameter)
{
    // All 38 slots of all twelve parts must be filled before any voice reads them.
    for (int part = 0; part < numParts; ++part)
        for (auto* pointer : processor.partParameters[(size_t) part].values)
            ASSERT_NE (pointer, nullptr);

    // Each slot is the live value of the parameter with the slot's identifier.
    const auto& ids = processor.parameterIDs;
    const std::pair<PartSlot::Index, juce::String> slots[] = {
        { PartSlot::carrierFreqProb, ids.carrierFreq + "_Prob" },
        { PartSlot::cutoff, ids.cutoff },
        { PartSlot::filterMode, ids.filterMode },
        { PartSlot::ampEnvAttack, ids.ampEnvAttack },
        { PartSlot::pitchEnvLoop, ids.pitchEnvLoop },
        { PartSlot::pitchEnvDepthProb, ids.pitchEnvDepth + "_Prob" },
        { PartSlot::level, ids.level },
        { PartSlot::pan, ids.pan },
        { PartSlot::mute, ids.mute },
        { PartSlot::drive, ids.drive },
    };

    for (const auto& [slot, baseID] : slots)
        EXPECT_EQ (processor.partParameters[7].values[(size_t) slot],
                   processor.parameters.getRawParameterValue (getPartParameterID (baseID, 7)))
            << baseID;
}

TEST_F (ParameterSet, RangesAndSnapping)
{
    auto* cutoff = processor.parameters.getParameter ("C_Cutoff");
    EXPECT_FLOAT_EQ (cutoff->convertTo0to1 (40.0f), 0.0f);
    // With range 40..18000 and skew 0.25, the normalised value is ((v - 40) / 17960)^0.25. For
    // 11000 that is (10960 / 17960)^0.25, about 0.884.
    EXPECT_NEAR (cutoff->convertTo0to1 (11000.0f), std::pow ((11000.0f - 40.0f) / 17960.0f, 0.25f), 1e-6);

    // A normalised value set through the state snaps to the range's steps.
    auto* mode = processor.parameters.getParameter ("D_Filter_Mode");
    // D is part 2. Mode spans 0..3 in steps of 1, so 0.6 maps to 1.8 and snaps to 2.
    mode->setValueNotifyingHost (0.6f);
    EXPECT_EQ (processor.parameters.getRawParameterValue ("D_Filter_Mode")->load(), 2.0f);

    auto* loop = processor.parameters.getParameter ("D_Pitch_Env_Loop");
    // Loop spans 0..1 in whole steps, so 0.7 snaps to 1, and part 2's slot sees it at once.
    loop->setValueNotifyingHost (0.7f);
    EXPECT_EQ (processor.partParameters[2].get (PartSlot::pitchEnvLoop), 1.0f);
}

TEST_F (ParameterSet, ValueTextsAsTheHostSeesThem)
{
    EXPECT_EQ (parameterAt (0)->getCurrentValueAsText(), "220 Hz");
    EXPECT_EQ (parameterAt (20)->getCurrentValueAsText(), "LPF");
    EXPECT_EQ (parameterAt (33)->getCurrentValueAsText(), "-6.00 dB");
    EXPECT_EQ (parameterAt (456)->getCurrentValueAsText(), "+0.00 dB");
    EXPECT_EQ (parameterAt (30)->getCurrentValueAsText(), "100.00 %");

    // Normalised 0 is the bottom of the output range, which the decibel text shows as "-INF dB".
    parameterAt (456)->setValueNotifyingHost (0.0f);
    EXPECT_EQ (parameterAt (456)->getCurrentValueAsText(), "-INF dB");
}

// A value that is no finite number, from a host or typed into one, leaves a
// parameter at its last finite value, for the voices and the host alike.
TEST_F (ParameterSet, NonFiniteValuesLeaveTheLastFiniteValue)
{
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();

    for (const auto* id : { "C_Carrier_Freq", "C_FM_Depth", "C_Oscillator_Feedback", "C_Cutoff", "C_Resonance", "C_Cutoff_Prob", "Output_Amplitude" })
    {
        SCOPED_TRACE (id);
        auto* parameter = processor.parameters.getParameter (id);
        // Starting from a known finite value gives each bad value something to be compared
        // against.
        parameter->setValueNotifyingHost (0.3f);
        const auto value = parameter->getValue();
        const auto raw = processor.parameters.getRawParameterValue (id)->load();
        const auto text = parameter->getCurrentValueAsText();

        for (const auto bad : { notANumber, infinity, -infinity })
        {
            parameter->setValueNotifyingHost (bad);
            EXPECT_EQ (parameter->getValue(), value);
            EXPECT_EQ (processor.parameters.getRawParameterValue (id)->load(), raw);
            EXPECT_EQ (parameter->getCurrentValueAsText(), text);
        }

        // Text parsing of these strings may yield anything, but setting the result must leave a
        // finite value.
        for (const auto* typed : { "nan", "inf", "-inf", "1e999" })
        {
            const auto fromText = parameter->getValueForText (typed);
            parameter->setValueNotifyingHost (fromText);
            EXPECT_TRUE (std::isfinite (parameter->getValue())) << typed;
            // Resets before the next typed string, so each one starts from the same finite value.
            parameter->setValueNotifyingHost (0.3f);
        }
    }
}

TEST_F (ParameterSet, RandomiserListsAreRegistered)
{
    const auto& lists = processor.randomiser.lists;

    const juce::StringArray expectedPart3 { "D_Sharp_Carrier_Freq", "D_Sharp_Modulator_Freq", "D_Sharp_FM_Depth", "D_Sharp_Oscillator_Feedback", "D_Sharp_Amp_Env_Release", "D_Sharp_Amp_Env_Attack_Curve", "D_Sharp_Amp_Env_Release_Curve", "D_Sharp_Cutoff", "D_Sharp_Resonance", "D_Sharp_Filter_Mode", "D_Sharp_Filter_Mod_Depth", "D_Sharp_Pitch_Env_Release", "D_Sharp_Pitch_Env_Release_Curve", "D_Sharp_Pitch_Env_Loop", "D_Sharp_Pitch_Env_Depth" };
    // Part 3 is D_Sharp. Its list holds the 15 randomisable base IDs in this order; Amp_Env_Attack
    // is not among them.
    EXPECT_EQ (lists[3], expectedPart3);

    // List 12 gathers each part's Trigger_Probability, one per part in part order, after the
    // twelve per-part lists.
    ASSERT_EQ (lists[12].size(), 12);

    for (int part = 0; part < numParts; ++part)
    {
        EXPECT_EQ (lists[(size_t) part].size(), 15);
        EXPECT_EQ (lists[12][part], getPartParameterID ("Trigger_Probability", part));
    }
}
} // namespace
