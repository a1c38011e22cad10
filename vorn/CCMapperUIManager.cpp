/*
 * Keeps a pointer to the CCMapper it is built with and clears the controller map through it on
 * request.
 */
#include "vorn/CCMapperUIManager.h"

namespace vorn
{
CCMapperUIManager::CCMapperUIManager (CCMapper* mapper) : ccMapper (mapper) {}

CCMapperUIManager::~CCMapperUIManager() = default;

void CCMapperUIManager::changeListenerCallback (juce::ChangeBroadcaster*) {}

void CCMapperUIManager::loadMidiMap() {}

void CCMapperUIManager::saveMidiMap() {}

void CCMapperUIManager::clearMidiMap() { ccMapper->clear(); }
} // namespace vorn
