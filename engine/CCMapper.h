#pragma once

#include "engine/SharedConstants.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>

namespace vorn
{
// The MIDI controller map: which controller moves which parameter.
class CCMapper
{
public:
    juce::ValueTree mapTree { midiMapTagName };
    std::atomic<int> lastReceivedCC { -1 };
};
} // namespace vorn
