#include "engine/files/Preferences.h"
#include "engine/processor/TessaronAudioProcessor.h"
#include "vorn/core/NumberParsing.h"

#include <cmath>

namespace
{
// The scales that the main menu offers. The editor's window is its base size
// times the scale, so a stored value beyond these (a hand-edited file, or one
// written by something else) could ask for a window larger than any screen,
// or one whose size no longer fits an int.
constexpr float smallestScale = 1.0f;
constexpr float largestScale = 2.0f;
constexpr float defaultScale = 1.0f;

// A scale outside the menu's range, or no finite number at all (text that is
// no number reads as 0), gives the default. The file is left as it is: only
// the menu writes the scale.
float scaleFromStoredValue (double storedValue)
{
    if (! (storedValue >= (double) smallestScale && storedValue <= (double) largestScale))
        return defaultScale;

    return (float) storedValue;
}
} // namespace

void TessaronAudioProcessor::loadUIScaleFromPreferences()
{
    preferences = createPreferencesFile();
    uiScale = scaleFromStoredValue (NumberParsing::parseDouble (preferences->getValue (uiScaleKey, "1")));
}

// The properties file saves itself 3 s after the last change, and the
// destructor saves whatever is still unsaved. The menu keeps the scale in
// its range; a value from anywhere else is held to it as the stored one is.
void TessaronAudioProcessor::setUIScale (float newScale)
{
    uiScale = std::isnan (newScale) ? defaultScale : juce::jlimit (smallestScale, largestScale, newScale);
    preferences->setValue (uiScaleKey, (double) uiScale);
}
