// The table of a part's parameters and its orders, each against the list
// that the instrument's files, clipboard, panel and host rely on.

#include "engine/processor/TessaronAudioProcessor.h"
#include "tests/PartParameterLists.h"

#include <gtest/gtest.h>

namespace
{
// One part's 38 base identifiers in host order. A "_Prob" companion follows each parameter that
// has a random range.
const BaseIDs hostOrderIDs {
    "Carrier_Freq",
    "Carrier_Freq_Prob",
    "Modulator_Freq",
    "Modulator_Freq_Prob",
    "FM_Depth",
    "FM_Depth_Prob",
    "Oscillator_Feedback",
    "Oscillator_Feedback_Prob",
    "Amp_Env_Attack",
    "Amp_Env_Attack_Prob",
    "Amp_Env_Release",
    "Amp_Env_Release_Prob",
    "Amp_Env_Attack_Curve",
    "Amp_Env_Attack_Curve_Prob",
    "Amp_Env_Release_Curve",
    "Amp_Env_Release_Curve_Prob",
    "Cutoff",
    "Cutoff_Prob",
    "Resonance",
    "Resonance_Prob",
    "Filter_Mode",
    "Filter_Mod_Depth",
    "Filter_Mod_Depth_Prob",
    "Pitch_Env_Release",
    "Pitch_Env_Release_Prob",
    "Pitch_Env_Release_Curve",
    "Pitch_Env_Release_Curve_Prob",
    "Pitch_Env_Loop",
    "Pitch_Env_Depth",
    "Pitch_Env_Depth_Prob",
    "Trigger_Probability",
    "Velocity_Random_Amount",
    "Drive",
    "Level",
    "Velocity_Tracking",
    "Pan",
    "Solo",
    "Mute"
};

// Slot order is the list soundFollowedBy gives, then these eight IDs in this order, which differs
// from the host order above.
const BaseIDs slotOrderIDs = soundFollowedBy ({ "Level", "Pan", "Trigger_Probability", "Velocity_Tracking", "Solo", "Mute", "Velocity_Random_Amount", "Drive" });

// Maps each base ID to one part's full identifier, for example "Cutoff" at part 1 gives
// "C_Sharp_Cutoff".
juce::StringArray partIDs (const BaseIDs& baseIDs, int part)
{
    juce::StringArray ids;

    for (const auto* baseID : baseIDs)
        ids.add (getPartParameterID (baseID, part));

    return ids;
}

TEST (PartParameterViews, EachOrderListsItsParameters)
{
    struct Case
    {
        const char* order;
        // Held by reference, since each case points at one of the table's static views.
        const PartParameterView& view;
        BaseIDs expected;
    };

    // The part-list and clipboard orders differ only in where Trigger_Probability and
    // Velocity_Random_Amount sit, so swapping them in either view would change what that user
    // reads.
    const Case cases[] = {
        { "host", PartParameterViews::hostOrder, hostOrderIDs },
        { "pointer slots", PartParameterViews::slotOrder, slotOrderIDs },
        { "part lists", PartParameterViews::partListOrder, soundFollowedBy ({ "Level", "Pan", "Velocity_Tracking", "Velocity_Random_Amount", "Trigger_Probability", "Drive" }) },
        { "clipboard", PartParameterViews::clipboardOrder, soundFollowedBy ({ "Level", "Pan", "Velocity_Tracking", "Trigger_Probability", "Velocity_Random_Amount", "Drive" }) },
        { "sound file", PartParameterViews::soundFileOrder, soundFileAttributeIDs },
    };

    const ParameterIDs ids;

    for (const auto& c : cases)
        for (const auto part : { 0, 10 })
            EXPECT_EQ (getPartParameterIDs (c.view, part, ids), partIDs (c.expected, part)) << c.order << ", part " << part;
}

TEST (PartParameterViews, RandomRangesOfEachSectionAreThePanelsRangeSliders)
{
    struct Case
    {
        PartSection section;
        BaseIDs expected;
    };

    const Case cases[] = {
        { PartSection::oscillator, { "Carrier_Freq", "Modulator_Freq", "FM_Depth", "Oscillator_Feedback" } },
        { PartSection::filter, { "Cutoff", "Resonance", "Filter_Mod_Depth" } },
        { PartSection::ampEnvelope, { "Amp_Env_Attack", "Amp_Env_Release", "Amp_Env_Attack_Curve", "Amp_Env_Release_Curve" } },
        { PartSection::pitchEnvelope, { "Pitch_Env_Release", "Pitch_Env_Release_Curve", "Pitch_Env_Depth" } },
        { PartSection::output, {} },
        { PartSection::channel, {} },
    };

    const ParameterIDs ids;

    for (const auto& c : cases)
    {
        juce::StringArray baseIDs;

        for (const auto* row : PartParameterViews::withRandomRangeIn (c.section))
        {
            EXPECT_TRUE (row->hasRandomRange);
            baseIDs.add (row->getBaseID (ids));
        }

        // Compared in order, since the panel's range sliders follow the order of the rows.
        EXPECT_EQ (baseIDs, juce::StringArray (c.expected.data(), (int) c.expected.size()))
            << (int) c.section;
    }
}

//==============================================================================
class PartParameterTableInProcessor : public ::testing::Test
{
protected:
    TessaronAudioProcessor processor;

    juce::RangedAudioParameter& parameterAt (int hostIndex)
    {
        // Assumes the host index is valid and the parameter is ranged, so it can return a
        // reference.
        return *dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[hostIndex]);
    }
};

TEST_F (PartParameterTableInProcessor, EachPartsHostIndicesAndPointerSlotsFollowTheirOrders)
{
    // The first, a middle and the last part.
    for (const auto part : { 0, 6, 11 })
    {
        SCOPED_TRACE (part);
        const auto hostIDs = partIDs (hostOrderIDs, part);
        const auto slotIDs = partIDs (slotOrderIDs, part);

        for (int k = 0; k < numParametersPerPart; ++k)
        {
            // Host index is 38 × part + k, for example 6 × 38 + 16 = 244 for part 6's Cutoff.
            EXPECT_EQ (parameterAt (numParametersPerPart * part + k).getParameterID(), hostIDs[k]) << k;
            // Slot k must point at the k-th ID in slot order, so the host order and slot order are
            // checked separately and each must hold.
            EXPECT_EQ (processor.partParameters[(size_t) part].values[(size_t) k], processor.parameters.getRawParameterValue (slotIDs[k])) << slotIDs[k];
        }
    }
}

// Every row as the host sees it, on part 6 (display prefix "F# "): name, label,
// range, default and the default's text; a companion's name adds
// " Probability", its range is -1..1 and its default 0.
TEST_F (PartParameterTableInProcessor, RowsGiveNamesLabelsRangesAndDefaults)
{
    struct Row
    {
        int k;
        const char* name;
        const char* label;
        float start, end, interval, skew;
        float defaultValue;
        bool hasRandomRange;
        const char* defaultText; // nullptr: the framework's own text
    };

    // Only main rows are listed. A row with hasRandomRange also checks its companion at k + 1, so
    // the rows and companions together cover all 38 indices.
    const Row rows[] = {
        { 0, "Carrier Frequency", "Hz", 20.0f, 3000.0f, 0.1f, 0.3f, 220.0f, true, "220 Hz" },
        { 2, "Modulator Frequency", "Hz", 20.0f, 3000.0f, 0.1f, 0.3f, 220.0f, true, "220 Hz" },
        { 4, "FM Depth", "%", 0.0f, 100.0f, 0.1f, 0.5f, 0.0f, true, "0.00 %" },
        { 6, "Oscillator Feedback", "%", 0.0f, 100.0f, 0.1f, 0.5f, 0.0f, true, "0.00 %" },
        { 8, "Amp Envelope Attack", "Ms", 1.0f, 500.0f, 1.0f, 0.5f, 10.0f, true, "10 Ms" },
        { 10, "Amp Envelope Release", "Ms", 1.0f, 2000.0f, 0.1f, 0.3f, 200.0f, true, "200 Ms" },
        { 12, "Amp Envelope Attack Curve", "", 1.0f, 30.0f, 0.001f, 0.5f, 1.0f, true, nullptr },
        { 14, "Amp Envelope Release Curve", "", 1.0f, 30.0f, 0.001f, 0.5f, 1.0f, true, nullptr },
        { 16, "Cutoff", "Hz", 40.0f, 18000.0f, 0.1f, 0.25f, 11000.0f, true, "11000 Hz" },
        { 18, "Resonance", "%", 0.0f, 100.0f, 0.1f, 0.6f, 0.0f, true, "0.00 %" },
        { 20, "Filter Mode", "", 0.0f, 3.0f, 1.0f, 1.0f, 0.0f, false, "LPF" },
        { 21, "Filter Mod Depth", "", -100.0f, 100.0f, 1.0f, 1.0f, 0.0f, true, nullptr },
        { 23, "Pitch Envelope Release", "Ms", 1.0f, 250.0f, 0.1f, 0.3f, 200.0f, true, "200 Ms" },
        { 25, "Pitch Envelope Release Curve", "", 1.0f, 30.0f, 0.001f, 0.5f, 1.0f, true, nullptr },
        { 27, "Pitch Envelope Loop", "", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, false, nullptr },
        { 28, "Pitch Envelope Depth", "%", 0.0f, 100.0f, 0.1f, 0.5f, 0.0f, true, "0.00 %" },
        { 30, "Trigger Probability", "%", 0.0f, 100.0f, 0.1f, 1.0f, 100.0f, false, "100.00 %" },
        { 31, "Random Velocity", "%", 0.0f, 100.0f, 0.1f, 1.0f, 0.0f, false, "0.00 %" },
        { 32, "Drive", "", 0.0f, 1.0f, 0.0001f, 0.3f, 0.0f, false, nullptr },
        { 33, "Level", "dB", -70.0f, 12.0f, 0.01f, 1.5f, -6.0f, false, "-6.00 dB" },
        { 34, "Velocity Tracking", "", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, false, nullptr },
        { 35, "Pan", "%", -100.0f, 100.0f, 1.0f, 1.0f, 0.0f, false, "0.00 %" },
        { 36, "Solo", "", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, false, nullptr },
        { 37, "Mute", "", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, false, nullptr },
    };

    constexpr int part = 6;

    // Ranges are compared field by field. The default is compared in real units through
    // convertFrom0to1, because getDefaultValue is normalised.
    const auto expectParameter = [this] (int k, const juce::String& name, const juce::String& label, juce::NormalisableRange<float> range, float defaultValue)
    {
        auto& parameter = parameterAt (numParametersPerPart * part + k);
        EXPECT_EQ (parameter.getName (100), "F# " + name) << k;
        EXPECT_EQ (parameter.getLabel(), label) << k;
        EXPECT_EQ (parameter.getNormalisableRange().start, range.start) << k;
        EXPECT_EQ (parameter.getNormalisableRange().end, range.end) << k;
        EXPECT_EQ (parameter.getNormalisableRange().interval, range.interval) << k;
        EXPECT_EQ (parameter.getNormalisableRange().skew, range.skew) << k;
        EXPECT_FLOAT_EQ (parameter.convertFrom0to1 (parameter.getDefaultValue()), defaultValue) << k;
    };

    for (const auto& row : rows)
    {
        expectParameter (row.k, row.name, row.label, { row.start, row.end, row.interval, row.skew }, row.defaultValue);

        // The processor is fresh, so the current value is still the default and its text is the
        // default's text.
        if (row.defaultText != nullptr)
        {
            EXPECT_EQ (parameterAt (numParametersPerPart * part + row.k).getCurrentValueAsText(), row.defaultText) << row.k;
        }

        if (row.hasRandomRange)
            expectParameter (row.k + 1, juce::String (row.name) + " Probability", "", { -1.0f, 1.0f, 0.001f, 1.0f }, 0.0f);
    }
}
} // namespace
