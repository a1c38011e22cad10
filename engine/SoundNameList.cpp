/*
 * Each member takes the mutex only for the copy or swap of the names and hands out copies, so no
 * caller holds a reference into the list.
 */
#include "engine/SoundNameList.h"

juce::String SoundNameList::operator[] (int index) const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return names[index];
}

void SoundNameList::set (int index, const juce::String& name)
{
    juce::String previous;

    {
        const std::lock_guard<std::mutex> lock (mutex);

        // isPositiveAndBelow rejects negative indices too, so both -1 and size() leave the list
        // untouched.
        if (! juce::isPositiveAndBelow (index, names.size()))
            return;

        previous = names[index];
        names.getReference (index) = name;
    }
}

void SoundNameList::add (const juce::String& name)
{
    const std::lock_guard<std::mutex> lock (mutex);
    names.add (name);
}

int SoundNameList::size() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return names.size();
}

juce::StringArray SoundNameList::getAll() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return names;
}

void SoundNameList::setAll (juce::StringArray newNames)
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        std::swap (names, newNames);
    }
    // newNames holds the previous list, released here without the lock.
}

bool SoundNameList::operator== (const juce::StringArray& other) const
{
    // Compares a copy taken under the lock, so the lock is not held during the comparison.
    return getAll() == other;
}
