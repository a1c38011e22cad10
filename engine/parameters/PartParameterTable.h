#pragma once

#include "engine/parameters/ParameterSet.h"

#include <array>
#include <iterator>

// The parameters that every part has, in one table, and the orders in which
// the rest of the instrument lists them.
//
// A row is one parameter. A row with a random range stands for two: the
// parameter and its "_Prob" companion, which comes right after it in every
// order: the next host index, the next pointer slot, the next position of the
// editor's part lists and of the part clipboard, the next sound-file
// attribute.
//
// Adding a parameter to every part means adding its row here, with its
// places in the orders, and naming its pointer slot (and its companion's) in
// PartSlot, where the audio thread reads it; the checks at the end of this
// file hold the places and the slots to one another. The host order, the
// pointers, the randomiser, the part operations, the sound files and the
// panel's range sliders follow from the row.

// The randomiser list that a parameter joins.
enum class RandomiserList
{
    none,
    ownPart, // the part's own list of sound parameters
    triggerProbabilities // the one list of the twelve trigger probabilities
};

// Where a parameter belongs: the four sections of the sound (of the voice and
// of the sound panel alike), the panel's output section, and the channel strip.
enum class PartSection
{
    oscillator,
    filter,
    ampEnvelope,
    pitchEnvelope,
    output,
    channel
};

// The place of a parameter that an order leaves out.
constexpr int notListed = -1;

struct PartParameterRow
{
    juce::String ParameterIDs::*id; // the base identifier
    const char* name; // the display name, after the part's own
    const char* label;
    juce::NormalisableRange<float> ParameterRanges::*range;
    float defaultValue; // in the label's units
    juce::String (*toText) (float); // nullptr: the framework's own text
    bool hasRandomRange;
    PartSlot::Index slot; // in PartParameterPointers
    RandomiserList randomiserList;
    PartSection section;
    int listPosition; // in the editor's part lists, or notListed
    int clipboardPosition; // in the part clipboard, or notListed
    bool storedInSoundFile;

    // How many parameters the row stands for: 2 with a random range, else 1.
    constexpr int getNumParameters() const noexcept { return hasRandomRange ? 2 : 1; }
    constexpr PartSlot::Index getCompanionSlot() const noexcept { return PartSlot::Index (slot + 1); }
    const juce::String& getBaseID (const ParameterIDs& ids) const noexcept { return ids.*id; }
};

namespace PartParameterTable
{
using P = ParameterIDs;
using R = ParameterRanges;
namespace S = PartSlot;
using L = RandomiserList;
using G = PartSection;
constexpr bool withRange = true, single = false;
constexpr bool stored = true, notStored = false;

// In host order. Columns: base identifier, name, label, range, default,
// value text, random range, pointer slot, randomiser list, section, place in
// the part lists, place in the clipboard, kept in sound files.
inline constexpr PartParameterRow rows[] = {
    { &P::carrierFreq, "Carrier Frequency", "Hz", &R::frequencyRange, 220.0f, hertzValueToText, withRange, S::carrierFreq, L::ownPart, G::oscillator, 0, 0, stored },
    { &P::modulatorFreq, "Modulator Frequency", "Hz", &R::frequencyRange, 220.0f, hertzValueToText, withRange, S::modulatorFreq, L::ownPart, G::oscillator, 2, 2, stored },
    { &P::fmDepth, "FM Depth", "%", &R::depthPercentRange, 0.0f, percentValueToText, withRange, S::fmDepth, L::ownPart, G::oscillator, 4, 4, stored },
    { &P::oscillatorFeedback, "Oscillator Feedback", "%", &R::depthPercentRange, 0.0f, percentValueToText, withRange, S::oscillatorFeedback, L::ownPart, G::oscillator, 6, 6, stored },
    { &P::ampEnvAttack, "Amp Envelope Attack", "Ms", &R::attackTimeRange, 10.0f, millisecondsValueToText, withRange, S::ampEnvAttack, L::none, G::ampEnvelope, 15, 15, stored },
    { &P::ampEnvRelease, "Amp Envelope Release", "Ms", &R::releaseTimeRange, 200.0f, millisecondsValueToText, withRange, S::ampEnvRelease, L::ownPart, G::ampEnvelope, 17, 17, stored },
    { &P::ampEnvAttackCurve, "Amp Envelope Attack Curve", "", &R::curveRange, 1.0f, nullptr, withRange, S::ampEnvAttackCurve, L::ownPart, G::ampEnvelope, 19, 19, stored },
    { &P::ampEnvReleaseCurve, "Amp Envelope Release Curve", "", &R::curveRange, 1.0f, nullptr, withRange, S::ampEnvReleaseCurve, L::ownPart, G::ampEnvelope, 21, 21, stored },
    { &P::cutoff, "Cutoff", "Hz", &R::cutoffFrequencyRange, 11000.0f, hertzValueToText, withRange, S::cutoff, L::ownPart, G::filter, 8, 8, stored },
    { &P::resonance, "Resonance", "%", &R::resonancePercentRange, 0.0f, percentValueToText, withRange, S::resonance, L::ownPart, G::filter, 10, 10, stored },
    { &P::filterMode, "Filter Mode", "", &R::filterModeRange, 0.0f, filterModeValueToText, single, S::filterMode, L::ownPart, G::filter, 12, 12, stored },
    { &P::filterModDepth, "Filter Mod Depth", "", &R::bipolarRange, 0.0f, nullptr, withRange, S::filterModDepth, L::ownPart, G::filter, 13, 13, stored },
    { &P::pitchEnvRelease, "Pitch Envelope Release", "Ms", &R::pitchReleaseRange, 200.0f, millisecondsValueToText, withRange, S::pitchEnvRelease, L::ownPart, G::pitchEnvelope, 23, 23, stored },
    { &P::pitchEnvReleaseCurve, "Pitch Envelope Release Curve", "", &R::curveRange, 1.0f, nullptr, withRange, S::pitchEnvReleaseCurve, L::ownPart, G::pitchEnvelope, 25, 25, stored },
    { &P::pitchEnvLoop, "Pitch Envelope Loop", "", &R::switchRange, 0.0f, nullptr, single, S::pitchEnvLoop, L::ownPart, G::pitchEnvelope, 27, 27, stored },
    { &P::pitchEnvDepth, "Pitch Envelope Depth", "%", &R::depthPercentRange, 0.0f, percentValueToText, withRange, S::pitchEnvDepth, L::ownPart, G::pitchEnvelope, 28, 28, stored },
    { &P::triggerProbability, "Trigger Probability", "%", &R::percentRange, 100.0f, percentValueToText, single, S::triggerProbability, L::triggerProbabilities, G::output, 34, 33, notStored },
    { &P::velocityRandomAmount, "Random Velocity", "%", &R::percentRange, 0.0f, percentValueToText, single, S::velocityRandomAmount, L::none, G::output, 33, 34, notStored },
    { &P::drive, "Drive", "", &R::driveRange, 0.0f, nullptr, single, S::drive, L::none, G::output, 35, 35, stored },
    { &P::level, "Level", "dB", &R::levelRange, -6.0f, decibelsValueToText, single, S::level, L::none, G::channel, 30, 30, stored },
    { &P::velocityTracking, "Velocity Tracking", "", &R::switchRange, 0.0f, nullptr, single, S::velocityTracking, L::none, G::output, 32, 32, stored },
    { &P::pan, "Pan", "%", &R::bipolarRange, 0.0f, percentValueToText, single, S::pan, L::none, G::channel, 31, 31, notStored },
    { &P::solo, "Solo", "", &R::switchRange, 0.0f, nullptr, single, S::solo, L::none, G::channel, notListed, notListed, notStored },
    { &P::mute, "Mute", "", &R::switchRange, 0.0f, nullptr, single, S::mute, L::none, G::channel, notListed, notListed, notStored },
};

constexpr int numRows = (int) std::size (rows);
} // namespace PartParameterTable

//==============================================================================
// Rows of the table in one order; each row's companion, when it has one,
// follows it.
struct PartParameterView
{
    std::array<const PartParameterRow*, PartParameterTable::numRows> rows {};
    int count = 0; // rows in use

    constexpr const PartParameterRow* const* begin() const noexcept { return rows.data(); }
    constexpr const PartParameterRow* const* end() const noexcept { return rows.data() + count; }

    constexpr void add (const PartParameterRow& row) noexcept { rows[(size_t) count++] = &row; }

    // Counting the companions.
    constexpr int getNumParameters() const noexcept
    {
        int parameters = 0;

        for (const auto* row : *this)
            parameters += row->getNumParameters();

        return parameters;
    }
};

// The rows of a view that have a random range.
constexpr int countRandomRanges (const PartParameterView& view) noexcept
{
    int ranges = 0;

    for (const auto* row : view)
        ranges += row->hasRandomRange ? 1 : 0;

    return ranges;
}

// The identifiers of a part's parameters in the view's order, each companion
// right after its parameter.
juce::StringArray getPartParameterIDs (const PartParameterView& view, int partIndex, const ParameterIDs& ids);

namespace PartParameterViews
{
constexpr int slotOf (const PartParameterRow& row) noexcept { return row.slot; }
constexpr int listPositionOf (const PartParameterRow& row) noexcept { return row.listPosition; }
constexpr int clipboardPositionOf (const PartParameterRow& row) noexcept { return row.clipboardPosition; }

// The rows that have a place in an order, sorted by their places.
constexpr PartParameterView orderedBy (int (*placeOf) (const PartParameterRow&))
{
    PartParameterView view;

    for (int place = 0; place < numParametersPerPart; ++place)
        for (const auto& row : PartParameterTable::rows)
            if (placeOf (row) == place)
                view.add (row);

    return view;
}

constexpr PartParameterView inTableOrder()
{
    PartParameterView view;

    for (const auto& row : PartParameterTable::rows)
        view.add (row);

    return view;
}

// The order in which the parameters are created, which numbers them for the
// host: part p's parameter k has host index 38 p + k.
inline constexpr PartParameterView hostOrder = inTableOrder();

// The order of the live-value pointers that the audio thread reads.
inline constexpr PartParameterView slotOrder = orderedBy (slotOf);

// The editor's lists of each part's identifiers, which cloning and the
// clearing of random ranges go through. Solo and Mute are not in them.
inline constexpr PartParameterView partListOrder = orderedBy (listPositionOf);

// The part clipboard: the part lists' order, but for the trigger probability
// and the random velocity, which trade places.
inline constexpr PartParameterView clipboardOrder = orderedBy (clipboardPositionOf);

constexpr PartParameterView storedInSoundFile()
{
    PartParameterView view;

    for (const auto* row : partListOrder)
        if (row->storedInSoundFile)
            view.add (*row);

    return view;
}

// The attributes of a sound file, in the part lists' order.
inline constexpr PartParameterView soundFileOrder = storedInSoundFile();

// The parameters of a section that have a random range, in the part lists'
// order: the panel's range sliders of that section.
constexpr PartParameterView withRandomRangeIn (PartSection section)
{
    PartParameterView view;

    for (const auto* row : partListOrder)
        if (row->hasRandomRange && row->section == section)
            view.add (*row);

    return view;
}

//==============================================================================
// Whether the places of an order count the companions: the first row has place
// 0 and each further row the place after its predecessor and its companion.
// Every row with a place is in the order.
constexpr bool placesFollowOneAnother (const PartParameterView& view, int (*placeOf) (const PartParameterRow&))
{
    int place = 0;

    for (const auto* row : view)
    {
        if (placeOf (*row) != place)
            return false;

        place += row->getNumParameters();
    }

    int rowsWithPlace = 0;

    for (const auto& row : PartParameterTable::rows)
        if (placeOf (row) != notListed)
            ++rowsWithPlace;

    return rowsWithPlace == view.count;
}

static_assert (hostOrder.getNumParameters() == numParametersPerPart);
static_assert (slotOrder.getNumParameters() == numParametersPerPart && placesFollowOneAnother (slotOrder, slotOf),
               "every pointer slot belongs to one parameter, each companion's right after its parameter's");
static_assert (placesFollowOneAnother (partListOrder, listPositionOf));
static_assert (placesFollowOneAnother (clipboardOrder, clipboardPositionOf));
static_assert (partListOrder.getNumParameters() == clipboardOrder.getNumParameters());
} // namespace PartParameterViews

// The parameters of a part that have a random range; the part lists hold
// every one of them.
constexpr int numRandomRangesPerPart = countRandomRanges (PartParameterViews::hostOrder);
static_assert (countRandomRanges (PartParameterViews::partListOrder) == numRandomRangesPerPart);
