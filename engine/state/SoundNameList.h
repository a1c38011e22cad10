#pragma once

#include "vorn/core/LockedValue.h"

#include <juce_core/juce_core.h>

// The sound name of each part. The editor reads and writes single names on the
// message thread, the state chunk reads or replaces all of them on the host's
// thread, and a program-change preset load replaces them on the audio thread.
// Every access copies names under the list's lock, held only for the copy
// (the audio thread takes it only inside that preset load), so no reader
// ever sees a name half written.
class SoundNameList
{
public:
    // The name at the index; empty text for an index outside the list.
    juce::String operator[] (int index) const { return names.get()[index]; }

    // Sets the name at the index; an index outside the list is ignored.
    void set (int index, const juce::String& name);

    void add (const juce::String& name);
    int size() const { return names.get().size(); }

    juce::StringArray getAll() const { return names.get(); }

    // Replaces all names at once, so that a reader sees either the old or the
    // new list.
    void setAll (juce::StringArray newNames) { names.set (std::move (newNames)); }

    bool operator== (const juce::StringArray& other) const { return names == other; }
    bool operator!= (const juce::StringArray& other) const { return names != other; }

private:
    LockedValue<juce::StringArray> names;
};
