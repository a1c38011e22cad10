/*
 * Tests the part randomiser held by TessaronAudioProcessor: which parameter IDs each list holds,
 * how randomisePart and randomisePartFully move those parameters, and which host notifications
 * each write sends. The fixture seeds the randomiser's generator, so a juce::Random with the same
 * seed can replay its draws in the same order and predict every value. Helpers read raw values and
 * take whole-processor snapshots, so a test can compare them before and after a call. A listener
 * records begin, change and end events so their order can be compared.
 */
#include "engine/processor/TessaronAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
// One fixed seed for every test, so the reference generators and the randomiser draw the same
// numbers.
constexpr juce::int64 seed = 0x5eed1234;

// The expected per-part list, in order; the first test compares each part's list with this
// sequence element by element.
const char* const randomisedBaseIDs[] = { "Carrier_Freq", "Modulator_Freq", "FM_Depth", "Oscillator_Feedback", "Amp_Env_Release", "Amp_Env_Attack_Curve", "Amp_Env_Release_Curve", "Cutoff", "Resonance", "Filter_Mode", "Filter_Mod_Depth", "Pitch_Env_Release", "Pitch_Env_Release_Curve", "Pitch_Env_Loop", "Pitch_Env_Depth" };

// Records the host notifications in the order they arrive: "begin 12",
// "change 12", "end 12", ...
class HostNotifications : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        events.add ("change " + juce::String (index));
    }

    // Left empty because only per-parameter events are compared.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.add ("begin " + juce::String (index));
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.add ("end " + juce::String (index));
    }

    juce::StringArray events;
};

class PartRandomiserTest : public ::testing::Test
{
protected:
    PartRandomiserTest()
    {
        // Seeded in the constructor, before any test body draws, so each test starts from the same
        // generator state.
        processor.randomiser.random.setSeed (seed);
    }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        return *processor.parameters.getParameter (id);
    }

    float value (const juce::String& id)
    {
        // The raw value is in the parameter's own range, not normalised, which is what
        // expectedPartValue works in.
        return processor.parameters.getRawParameterValue (id)->load();
    }

    void setNormalised (const juce::String& id, float normalised)
    {
        // This also notifies listeners, so tests set start values before attaching
        // HostNotifications to keep those events out of the record.
        parameter (id).setValueNotifyingHost (normalised);
    }

    std::map<juce::String, float> allValues()
    {
        std::map<juce::String, float> values;

        // Parameters that are not ranged are skipped; keying by ID lets changedIDs pair the two
        // snapshots.
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                values[ranged->getParameterID()] = value (ranged->getParameterID());

        return values;
    }

    // The parameters that differ between two snapshots.
    static juce::StringArray changedIDs (const std::map<juce::String, float>& before, const std::map<juce::String, float>& after)
    {
        juce::StringArray changed;

        // Both snapshots come from the same parameter set, so at() finds every key; the exact
        // comparison catches any change at all.
        for (const auto& [id, old] : before)
            if (after.at (id) != old)
                changed.add (id);

        return changed;
    }

    // Where the randomiser must leave a parameter: the drawn fraction of the
    // way towards the drawn end, stored as the parameter stores any value.
    static float expectedPartValue (const juce::NormalisableRange<float>& range, float current, bool upwards, float fraction, float amount)
    {
        // Example: range 20 to 20000, current 1000, amount 0.5, fraction 0.4: upwards gives 1000 +
        // 19000 * 0.2 = 4800, downwards 1000 - 980 * 0.2 = 804. The round trip through 0..1 and
        // the snap apply the range's skew and interval.
        const auto target = upwards ? current + (range.end - current) * amount * fraction
                                    : current - (current - range.start) * amount * fraction;
        return range.snapToLegalValue (range.convertFrom0to1 (range.convertTo0to1 (target)));
    }

    TessaronAudioProcessor processor;
};

TEST_F (PartRandomiserTest, ListsHoldEachPartsSoundParametersAndTheTriggerProbabilities)
{
    // List 12 holds every part's Trigger_Probability, as the last check here shows.
    EXPECT_EQ (PartRandomiser::numLists, 13);

    for (int part = 0; part < numParts; ++part)
    {
        juce::StringArray expected;

        for (auto* baseID : randomisedBaseIDs)
            expected.add (getPartParameterID (baseID, part));

        EXPECT_EQ (processor.randomiser.lists[(size_t) part], expected) << "part " << part;
    }

    juce::StringArray triggers;

    for (int part = 0; part < numParts; ++part)
        triggers.add (getPartParameterID ("Trigger_Probability", part));

    EXPECT_EQ (processor.randomiser.lists[12], triggers);
}

TEST_F (PartRandomiserTest, MovesEachValueTheDrawnFractionTowardsTheDrawnEnd)
{
    const auto& ids = processor.randomiser.lists[3];

    // Distinct starts of 0.15, 0.20, 0.25 and so on; fifteen IDs end at 0.85, so all stay inside
    // 0..1.
    for (int i = 0; i < ids.size(); ++i)
        setNormalised (ids[i], 0.15f + 0.05f * (float) i);

    // The same generator state, drawn in the same order: direction, then fraction.
    juce::Random reference (seed);

    // The passes build on each other: each expectation is taken from the values the previous pass
    // left.
    for (const float amount : { 0.6f, 1.0f, 0.25f })
    {
        std::map<juce::String, float> expected;

        for (const auto& id : ids)
        {
            // Per ID and in list order, the direction is drawn before the fraction; swapping them
            // would make every expectation differ.
            const auto upwards = reference.nextBool();
            const auto fraction = reference.nextFloat();
            expected[id] = expectedPartValue (parameter (id).getNormalisableRange(), value (id), upwards, fraction, amount);
        }

        processor.randomiser.randomisePart (3, amount);

        for (const auto& id : ids)
            EXPECT_EQ (value (id), expected[id]) << id << " amount " << amount;
    }

    // Two draws per parameter, and no more.
    EXPECT_EQ (processor.randomiser.random.nextInt(), reference.nextInt());
}

TEST_F (PartRandomiserTest, AmountZeroChangesNothingButStillDrawsAndNotifies)
{
    const auto& ids = processor.randomiser.lists[5];

    for (int i = 0; i < ids.size(); ++i)
        setNormalised (ids[i], 0.9f - 0.05f * (float) i);

    const auto before = allValues();
    HostNotifications host;
    // Attached after the setup writes, so only the randomiser's notifications are recorded.
    processor.addListener (&host);

    processor.randomiser.randomisePart (5, 0.0f);

    processor.removeListener (&host);
    EXPECT_TRUE (changedIDs (before, allValues()).isEmpty());
    // Begin, change and end for each parameter, even though no value moved.
    EXPECT_EQ (host.events.size(), 3 * ids.size());

    juce::Random reference (seed);

    // Skipping two draws per ID reproduces the generator state after the call; the next integer
    // then proves no extra draw was made.
    for (int draw = 0; draw < 2 * ids.size(); ++draw)
        reference.nextInt();

    EXPECT_EQ (processor.randomiser.random.nextInt(), reference.nextInt());
}

TEST_F (PartRandomiserTest, ValuesAtALimitStayThereWhenDrawnTowardsIt)
{
    const auto& ids = processor.randomiser.lists[7];

    for (const float limit : { 0.0f, 1.0f })
    {
        for (const auto& id : ids)
            setNormalised (id, limit);

        // Seeded from the randomiser's current state, so the second limit continues from where the
        // first pass left off.
        juce::Random reference (processor.randomiser.random.getSeed());
        processor.randomiser.randomisePart (7, 1.0f);

        for (const auto& id : ids)
        {
            const auto& range = parameter (id).getNormalisableRange();
            const auto towardsUpperLimit = reference.nextBool();
            reference.nextFloat();

            // Only a value drawn towards the limit it sits at must stay exactly there; one drawn
            // the other way moves inwards and is only checked to stay in range.
            if (towardsUpperLimit == (limit == 1.0f))
            {
                EXPECT_EQ (value (id), limit == 1.0f ? range.end : range.start) << id;
            }

            EXPECT_GE (value (id), range.start) << id;
            EXPECT_LE (value (id), range.end) << id;
        }
    }
}

TEST_F (PartRandomiserTest, OnlyThePartsSoundParametersChange)
{
    // Start away from the defaults so that a stray write shows.
    for (auto* p : processor.getParameters())
        p->setValueNotifyingHost (0.4f);

    const auto before = allValues();

    // Partial and full randomisation alternate, so a stray write from either path would show.
    for (int round = 0; round < 5; ++round)
    {
        processor.randomiser.randomisePart (3, 1.0f);
        processor.randomiser.randomisePartFully (3);
    }

    const auto changed = changedIDs (before, allValues());

    for (const auto& id : changed)
        EXPECT_TRUE (processor.randomiser.lists[3].contains (id)) << id;

    // Parameters that share the D_Sharp_ prefix of list 3's filter and loop IDs but are not in
    // list 3 itself.
    for (auto* untouched : { "D_Sharp_Amp_Env_Attack", "D_Sharp_Cutoff_Prob", "D_Sharp_Level", "D_Sharp_Pan", "D_Sharp_Solo", "D_Sharp_Mute", "D_Sharp_Trigger_Probability", "D_Sharp_Velocity_Random_Amount", "D_Sharp_Velocity_Tracking", "D_Sharp_Drive" })
        EXPECT_FALSE (changed.contains (untouched)) << untouched;

    // Stepped parameters snap to whole values.
    for (auto* id : { "D_Sharp_Filter_Mode", "D_Sharp_Pitch_Env_Loop" })
        EXPECT_EQ (value (id), std::round (value (id))) << id;
}

TEST_F (PartRandomiserTest, FullRandomisationOfTheTriggerListDrawsOneUniformValueEach)
{
    const auto before = allValues();
    juce::Random reference (seed);

    processor.randomiser.randomisePartFully (12);

    const auto& ids = processor.randomiser.lists[12];

    for (const auto& id : ids)
    {
        const auto& range = parameter (id).getNormalisableRange();
        // A full randomisation makes one uniform draw per ID, with no direction draw, mapped
        // through the range and snapped.
        const auto expected = range.snapToLegalValue (range.convertFrom0to1 (reference.nextFloat()));
        EXPECT_EQ (value (id), expected) << id;
        // Each stored trigger probability is expected to lie on a multiple of 0.1.
        EXPECT_NEAR (value (id) * 10.0f, std::round (value (id) * 10.0f), 1.0e-3f) << id;
    }

    EXPECT_EQ (processor.randomiser.random.nextInt(), reference.nextInt());

    // With this seed no draw lands on the default of 100 %, so every trigger
    // probability moved, and nothing else did.
    auto changed = changedIDs (before, allValues());
    // Sorted because changedIDs follows the map's key order, not the list's order.
    changed.sort (false);
    auto expectedChanged = ids;
    expectedChanged.sort (false);
    EXPECT_EQ (changed, expectedChanged);
}

TEST_F (PartRandomiserTest, WrapsEachWriteInItsOwnGestureUnlessTheHostIsAbletonLive)
{
    // The test program is no Ableton Live.
    EXPECT_FALSE (processor.randomiser.hostIsAbletonLive);

    // The listener reports indices, so expected events are built from the same index in the same
    // text form.
    const auto hostIndex = [this] (const juce::String& id)
    { return juce::String (parameter (id).getParameterIndex()); };

    HostNotifications host;
    processor.addListener (&host);

    processor.randomiser.randomisePart (2, 0.5f);
    processor.randomiser.randomisePartFully (12);

    juce::StringArray expected;

    // Each write's three events come together, list 2 first and then list 12, with no interleaving
    // between parameters.
    for (const auto* list : { &processor.randomiser.lists[2], &processor.randomiser.lists[12] })
        for (const auto& id : *list)
            expected.addArray ({ "begin " + hostIndex (id), "change " + hostIndex (id), "end " + hostIndex (id) });

    EXPECT_EQ (host.events, expected);

    host.events.clear();
    // With the flag set, the same calls must send change events only, with no gesture around them.
    processor.randomiser.hostIsAbletonLive = true;
    processor.randomiser.randomisePart (2, 0.5f);
    processor.randomiser.randomisePartFully (12);

    expected.clear();

    for (const auto* list : { &processor.randomiser.lists[2], &processor.randomiser.lists[12] })
        for (const auto& id : *list)
            expected.add ("change " + hostIndex (id));

    EXPECT_EQ (host.events, expected);
    processor.removeListener (&host);
}
} // namespace
