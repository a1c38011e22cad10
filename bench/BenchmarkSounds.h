/*
 * Gives the benchmarks their two sounds in two forms: voiceTables fills a lone voice's snapshot
 * tables directly, and setUp sets the sounds through a processor's parameters. Both loop over
 * parts 0 to 11. Several settings are given in other numbers in the two forms: FM depth is 40 as a
 * parameter and 0.4 in the table. Pan is set only through the parameters.
 */
#pragma once

#include "engine/dsp/VoiceSnapshots.h"
#include "engine/processor/TessaronAudioProcessor.h"

// The two sounds the benchmarks play: the default sound, and a busy one that
// uses every stage of the voice (FM with feedback, a pitch sweep, a resonant
// filter whose cutoff follows an envelope, drive, random ranges). Both hold
// their notes for two seconds.
namespace BenchmarkSounds
{
enum Sound
{
    defaultSound,
    busySound
};

// Any value other than defaultSound is named busy, so an out-of-range argument is labelled busy
// rather than refused.
inline const char* name (int sound) { return sound == defaultSound ? "default" : "busy"; }

inline PartSnapshotTables voiceTables (int sound)
{
    PartSnapshotTables tables;
    tables.triggerProbability.fill (1.0f);

    for (size_t part = 0; part < 12; ++part)
    {
        // Both sounds get the two-second release; everything inside the busy branch replaces the
        // defaults for the busy sound only.
        tables.ampEnvelope[part].release = 2000.0f;

        if (sound == busySound)
        {
            tables.oscillator[part].fmDepth = 0.4f;
            tables.oscillator[part].feedback = 0.3f;
            tables.oscillator[part].modulatorFrequency = 310.0f;
            tables.filter[part].cutoff = 2000.0f;
            tables.filter[part].resonance = 0.6f;
            // Even parts get -0.7 and odd parts 0.7. The mode below cycles through 0 to 3, so part
            // 5 gets mode 1.
            tables.filter[part].modDepth = part % 2 == 0 ? -0.7f : 0.7f;
            tables.filter[part].mode = (int) (part % 4);
            tables.pitchEnvelope[part].depth = 0.3f;
            tables.pitchEnvelope[part].release = 80.0f;
            tables.pitchEnvelope[part].loop = true;
            tables.ampEnvelope[part].releaseCurve = 3.0f;
            tables.drive[part] = 0.3f;
            tables.oscillator[part].carrierRange = { 0.5f, 1.0f };
        }
    }

    return tables;
}

inline void setUp (TessaronAudioProcessor& processor, int sound)
{
    // Each value is given in the parameter's own range and converted to 0..1 before it is set, so
    // the host is notified as for any other change.
    const auto set = [&] (const char* baseID, int part, float value)
    {
        auto* parameter = processor.parameters.getParameter (getPartParameterID (baseID, part));
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    };

    for (int part = 0; part < 12; ++part)
    {
        set ("Amp_Env_Release", part, 2000.0f);

        if (sound == busySound)
        {
            set ("FM_Depth", part, 40.0f);
            set ("Oscillator_Feedback", part, 30.0f);
            set ("Modulator_Freq", part, 310.0f);
            set ("Cutoff", part, 2000.0f);
            set ("Resonance", part, 60.0f);
            set ("Filter_Mod_Depth", part, part % 2 == 0 ? -70.0f : 70.0f);
            set ("Filter_Mode", part, (float) (part % 4));
            set ("Pitch_Env_Depth", part, 30.0f);
            set ("Pitch_Env_Release", part, 80.0f);
            set ("Pitch_Env_Loop", part, 1.0f);
            set ("Amp_Env_Release_Curve", part, 3.0f);
            set ("Drive", part, 0.3f);
            set ("Carrier_Freq_Prob", part, 0.5f);
            // Pans step by 15 from -80 on part 0 to 85 on part 11.
            set ("Pan", part, (float) (part * 15 - 80));
        }
    }
}
} // namespace BenchmarkSounds
