#pragma once

// Lists of a part's parameters as the instrument's files and orders name
// them, written out by hand for the tests to hold the code to.

#include <initializer_list>
#include <vector>

// Base identifiers; a trailing "_Prob" names a random-range companion.
using BaseIDs = std::vector<const char*>;

// The sound of the part, section by section, as the pointer slots, the part
// lists, the clipboard and the sound files begin.
inline const BaseIDs soundIDs {
    "Carrier_Freq",
    "Carrier_Freq_Prob",
    "Modulator_Freq",
    "Modulator_Freq_Prob",
    "FM_Depth",
    "FM_Depth_Prob",
    "Oscillator_Feedback",
    "Oscillator_Feedback_Prob",
    "Cutoff",
    "Cutoff_Prob",
    "Resonance",
    "Resonance_Prob",
    "Filter_Mode",
    "Filter_Mod_Depth",
    "Filter_Mod_Depth_Prob",
    "Amp_Env_Attack",
    "Amp_Env_Attack_Prob",
    "Amp_Env_Release",
    "Amp_Env_Release_Prob",
    "Amp_Env_Attack_Curve",
    "Amp_Env_Attack_Curve_Prob",
    "Amp_Env_Release_Curve",
    "Amp_Env_Release_Curve_Prob",
    "Pitch_Env_Release",
    "Pitch_Env_Release_Prob",
    "Pitch_Env_Release_Curve",
    "Pitch_Env_Release_Curve_Prob",
    "Pitch_Env_Loop",
    "Pitch_Env_Depth",
    "Pitch_Env_Depth_Prob"
};

inline BaseIDs soundFollowedBy (std::initializer_list<const char*> rest)
{
    auto ids = soundIDs;
    ids.insert (ids.end(), rest);
    return ids;
}

// The attributes of a sound file, in the order they are written.
inline const BaseIDs soundFileAttributeIDs = soundFollowedBy ({ "Level", "Velocity_Tracking", "Drive" });
