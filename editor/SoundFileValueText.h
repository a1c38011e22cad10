#pragma once

#include <juce_core/juce_core.h>

// The text of a normalised parameter value in a sound file: the value widened
// to double, with 20 significant digits in the general number format and
// always with a decimal point, whatever the user's locale ("0.5", "0", and
// 0.1f as "0.10000000149011611938").
juce::String formatSoundFileValue (float normalisedValue);
