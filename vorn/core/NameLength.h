#pragma once

#include <juce_core/juce_core.h>

// Preset and sound names that reach the instrument from outside: from a state
// chunk, a preset file's root, a sound file, or a file's own name. A name is
// shown in the window, kept in the state and written into every later chunk,
// preset and sound, so one of megabytes (or one that entities blew up to that
// size) would slow each of these for good. A person types far less than this.
constexpr int maximumNameLength = 256;

// The name cut to its first maximumNameLength characters (Unicode code
// points, so that no character is split), or the name itself when it is not
// longer.
juce::String limitNameLength (const juce::String& name);
