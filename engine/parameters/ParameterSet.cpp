/*
 * Turns part indices and base identifiers into the identifiers and names that the parameters are
 * created under, and builds the 25 base identifiers and the 15 ranges. It also supplies the
 * functions that show a value as text. A part identifier joins the part key, an underscore and the
 * base, and a companion appends "_Prob", so part 1's cutoff companion is "C_Sharp_Cutoff_Prob".
 */
#include "engine/parameters/ParameterSet.h"

#include <cmath>

juce::String getPartName (int partIndex)
{
    static const char* const keys[] = { "C", "C_Sharp", "D", "D_Sharp", "E", "F", "F_Sharp", "G", "G_Sharp", "A", "A_Sharp", "B" };

    // An index outside 0..11 falls back to the first key rather than reading outside the array.
    if (partIndex < 0 || partIndex >= numParts)
        return keys[0];

    return keys[partIndex];
}

juce::String getPartDisplayName (int partIndex)
{
    // The part index is used as a MIDI note number, with sharps and without an octave, so 1 gives
    // "C#". The last argument only affects octave numbers, which are left out.
    return juce::MidiMessage::getMidiNoteName (partIndex, true, false, 3);
}

juce::String getPartParameterID (const juce::String& baseID, int partIndex)
{
    return getPartName (partIndex) + "_" + baseID;
}

juce::String getRandomRangeID (const juce::String& parameterID)
{
    return parameterID + "_Prob";
}

//==============================================================================
ParameterIDs::ParameterIDs()
    : carrierFreq ("Carrier_Freq"),
      modulatorFreq ("Modulator_Freq"),
      fmDepth ("FM_Depth"),
      oscillatorFeedback ("Oscillator_Feedback"),
      ampEnvAttack ("Amp_Env_Attack"),
      ampEnvRelease ("Amp_Env_Release"),
      ampEnvAttackCurve ("Amp_Env_Attack_Curve"),
      ampEnvReleaseCurve ("Amp_Env_Release_Curve"),
      cutoff ("Cutoff"),
      resonance ("Resonance"),
      filterMode ("Filter_Mode"),
      filterModDepth ("Filter_Mod_Depth"),
      pitchEnvRelease ("Pitch_Env_Release"),
      pitchEnvReleaseCurve ("Pitch_Env_Release_Curve"),
      pitchEnvLoop ("Pitch_Env_Loop"),
      pitchEnvDepth ("Pitch_Env_Depth"),
      triggerProbability ("Trigger_Probability"),
      level ("Level"),
      velocityTracking ("Velocity_Tracking"),
      pan ("Pan"),
      solo ("Solo"),
      mute ("Mute"),
      velocityRandomAmount ("Velocity_Random_Amount"),
      drive ("Drive"),
      outputAmplitude ("Output_Amplitude")
{
}

ParameterIDs::ParameterIDs (const ParameterIDs&) = default;
ParameterIDs::~ParameterIDs() = default;

//==============================================================================
namespace
{
juce::NormalisableRange<float> makeRange (float start, float end, float interval, float skew)
{
    // The last argument turns off the symmetric skew. A skew below 1 then gives more of the
    // control's travel to the low end of the range, such as frequencies near 20 Hz.
    return { start, end, interval, skew, false };
}
} // namespace

ParameterRanges::ParameterRanges()
    : frequencyRange (makeRange (20.0f, 3000.0f, 0.1f, 0.3f)),
      depthPercentRange (makeRange (0.0f, 100.0f, 0.1f, 0.5f)),
      percentRange (makeRange (0.0f, 100.0f, 0.1f, 1.0f)),
      attackTimeRange (makeRange (1.0f, 500.0f, 1.0f, 0.5f)),
      releaseTimeRange (makeRange (1.0f, 2000.0f, 0.1f, 0.3f)),
      curveRange (makeRange (1.0f, 30.0f, 0.001f, 0.5f)),
      cutoffFrequencyRange (makeRange (40.0f, 18000.0f, 0.1f, 0.25f)),
      resonancePercentRange (makeRange (0.0f, 100.0f, 0.1f, 0.6f)),
      filterModeRange (makeRange (0.0f, 3.0f, 1.0f, 1.0f)),
      pitchReleaseRange (makeRange (1.0f, 250.0f, 0.1f, 0.3f)),
      randomRangeRange (makeRange (-1.0f, 1.0f, 0.001f, 1.0f)),
      levelRange (makeRange (-70.0f, 12.0f, 0.01f, 1.5f)),
      bipolarRange (makeRange (-100.0f, 100.0f, 1.0f, 1.0f)),
      switchRange (makeRange (0.0f, 1.0f, 1.0f, 1.0f)),
      driveRange (makeRange (0.0f, 1.0f, 0.0001f, 0.3f))
{
}

//==============================================================================
namespace
{
// Rounds halves to the even neighbour.
long roundHalfToEven (float value)
{
    // std::lrint rounds in the current floating-point rounding mode, which by default is to
    // nearest with ties to even, so 220.5 Hz shows as 220 and 221.5 as 222.
    return std::lrint (value);
}
} // namespace

juce::String decibelsValueToText (float value)
{
    // Shows two decimal places. Values at or below -70 dB, the bottom of the level range, show as
    // the framework's minus-infinity text.
    return juce::Decibels::toString (value, 2, -70.0f);
}

juce::String hertzValueToText (float value)
{
    return juce::String (roundHalfToEven (value)) + " Hz";
}

juce::String millisecondsValueToText (float value)
{
    return juce::String (roundHalfToEven (value)) + " Ms";
}

juce::String percentValueToText (float value)
{
    return juce::String (value, 2) + " %";
}

juce::String filterModeValueToText (float value)
{
    // The value is rounded first, so a mode nudged to 0.9999 still names a mode. Anything outside
    // 0..3 shows no text.
    switch (juce::roundToInt (value))
    {
        case 0:
            return "LPF";
        case 1:
            return "HPF";
        case 2:
            return "BPF";
        case 3:
            return "NOTCH";
        default:
            return {};
    }
}
