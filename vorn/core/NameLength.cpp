#include "vorn/core/NameLength.h"

juce::String limitNameLength (const juce::String& name)
{
    // JUCE counts and cuts strings in code points; a short name is returned
    // as it is, without counting it through.
    if ((int) name.getNumBytesAsUTF8() <= maximumNameLength)
        return name;

    return name.substring (0, maximumNameLength);
}
