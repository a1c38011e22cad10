/*
 * Edits single entries of the shared name list through its locked update, so each change is made
 * under the list's lock.
 */
#include "engine/state/SoundNameList.h"

void SoundNameList::set (int index, const juce::String& name)
{
    names.update ([&] (juce::StringArray& list)
                  {
                      // An index outside the current size, a negative one included, leaves the
                      // list unchanged.
                      if (juce::isPositiveAndBelow (index, list.size()))
                          list.getReference (index) = name; });
}

void SoundNameList::add (const juce::String& name)
{
    names.update ([&] (juce::StringArray& list)
                  { list.add (name); });
}
