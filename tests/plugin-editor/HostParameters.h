#pragma once

// The plug-in's parameters as the test host sees them.

#include "VstHost.h"

#include <stdexcept>
#include <string>
#include <vector>

// Every parameter's value, by index.
inline std::vector<float> allParameters (const VstHost& host)
{
    std::vector<float> values;

    for (int i = 0; i < host.effect().numParams; ++i)
        values.push_back (host.getParameter (i));

    return values;
}

// The indices whose values differ between two readings of allParameters.
inline std::vector<int> changedParameters (const std::vector<float>& before, const std::vector<float>& after)
{
    std::vector<int> changed;

    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            changed.push_back (static_cast<int> (i));

    return changed;
}

// The index of the parameter of that name, as the host gets it.
inline int parameterIndex (const VstHost& host, const std::string& name)
{
    for (int i = 0; i < host.effect().numParams; ++i)
        if (host.parameterName (i) == name)
            return i;

    throw std::runtime_error ("no parameter named " + name);
}
