#include "engine/files/Preferences.h"
#include "engine/processor/TessaronAudioProcessor.h"
#include "vorn/core/NumberParsing.h"

#include <limits>

namespace
{
// The editor never shrinks below its base size: a stored scale at or below
// 1.0 gives 1.0, and so does one that is no finite number a float can hold
// (text that is no number at all reads as 0). Larger scales are kept as
// they are.
float scaleFromStoredValue (double storedValue)
{
    if (! (storedValue > 1.0 && storedValue <= std::numeric_limits<float>::max()))
        return 1.0f;

    return (float) storedValue;
}
} // namespace

void TessaronAudioProcessor::loadUIScaleFromPreferences()
{
    preferences = createPreferencesFile();
    uiScale = scaleFromStoredValue (NumberParsing::parseDouble (preferences->getValue (uiScaleKey, "1")));
}

// The properties file saves itself 3 s after the last change, and the
// destructor saves whatever is still unsaved.
void TessaronAudioProcessor::setUIScale (float newScale)
{
    uiScale = newScale;
    preferences->setValue (uiScaleKey, (double) newScale);
}
