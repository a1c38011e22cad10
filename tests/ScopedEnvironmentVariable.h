/*
 * The constructor saves the variable's current value and then overwrites it, and the destructor
 * writes that saved value back, so objects nested on one variable must end in reverse order.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// Sets an environment variable for the life of the object.
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* nameToSet, const juce::String& value)
        : name (nameToSet), previous (juce::SystemStats::getEnvironmentVariable (nameToSet, {}))
    {
        ::setenv (name, value.toRawUTF8(), 1);
    }

    ~ScopedEnvironmentVariable() { ::setenv (name, previous.toRawUTF8(), 1); }

    ScopedEnvironmentVariable (const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator= (const ScopedEnvironmentVariable&) = delete;

private:
    // Only the pointer is kept, so the characters it points to must outlive the object.
    const char* name;
    juce::String previous;
};
