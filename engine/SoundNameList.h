#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

// The sound name of each part. The editor reads and writes single names on the
// message thread, the state chunk reads or replaces all of them on the host's
// thread, and a program-change preset load replaces them on the audio thread.
// Every access copies names under a mutex that is held only for the copy (the
// audio thread takes it only inside that preset load), so no reader ever sees
// a name half written.
class SoundNameList
{
public:
    SoundNameList() = default;

    SoundNameList (const SoundNameList&) = delete;
    SoundNameList& operator= (const SoundNameList&) = delete;

    // The name at the index; empty text for an index outside the list.
    juce::String operator[] (int index) const;

    // Sets the name at the index; an index outside the list is ignored.
    void set (int index, const juce::String& name);

    void add (const juce::String& name);
    int size() const;

    juce::StringArray getAll() const;

    // Replaces all names at once, so that a reader sees either the old or the
    // new list.
    void setAll (juce::StringArray names);

    bool operator== (const juce::StringArray& other) const;
    bool operator!= (const juce::StringArray& other) const { return ! operator== (other); }

private:
    mutable std::mutex mutex;
    juce::StringArray names;
};
