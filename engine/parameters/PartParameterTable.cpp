/*
 * Lists a part's identifiers in a view's order, with each random-range companion placed right
 * after its parameter.
 */
#include "engine/parameters/PartParameterTable.h"

juce::StringArray getPartParameterIDs (const PartParameterView& view, int partIndex, const ParameterIDs& ids)
{
    juce::StringArray identifiers;

    for (const auto* row : view)
    {
        const auto id = getPartParameterID (row->getBaseID (ids), partIndex);
        identifiers.add (id);

        if (row->hasRandomRange)
            identifiers.add (getRandomRangeID (id));
    }

    return identifiers;
}
