// Every parameter as a VST 2.x host sees it: name, label, default, value text,
// and the mapping between the host's 0-1 values and the parameter's own
// values. Hosts store automation as 0-1 values, so a changed range start,
// end, step or skew would change what users hear from their projects.

#include "StartedPlugin.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
struct ParameterRow
{
    const char* id; // base identifier
    const char* name;
    const char* label;
    double start, end, interval, skew;
    double defaultValue;
    const char* defaultText;
    bool hasCompanion; // a random-range companion follows it
};

// The rows of one part, in the host's order, then Output_Amplitude. Texts
// without a unit are the framework's own, with as many decimals as the step
// has.
const ParameterRow partRows[] = {
    { "Carrier_Freq", "Carrier Frequency", "Hz", 20, 3000, 0.1, 0.3, 220, "220 Hz", true },
    { "Modulator_Freq", "Modulator Frequency", "Hz", 20, 3000, 0.1, 0.3, 220, "220 Hz", true },
    { "FM_Depth", "FM Depth", "%", 0, 100, 0.1, 0.5, 0, "0.00 %", true },
    { "Oscillator_Feedback", "Oscillator Feedback", "%", 0, 100, 0.1, 0.5, 0, "0.00 %", true },
    { "Amp_Env_Attack", "Amp Envelope Attack", "Ms", 1, 500, 1, 0.5, 10, "10 Ms", true },
    { "Amp_Env_Release", "Amp Envelope Release", "Ms", 1, 2000, 0.1, 0.3, 200, "200 Ms", true },
    { "Amp_Env_Attack_Curve", "Amp Envelope Attack Curve", "", 1, 30, 0.001, 0.5, 1, "1.000", true },
    { "Amp_Env_Release_Curve", "Amp Envelope Release Curve", "", 1, 30, 0.001, 0.5, 1, "1.000", true },
    { "Cutoff", "Cutoff", "Hz", 40, 18000, 0.1, 0.25, 11000, "11000 Hz", true },
    { "Resonance", "Resonance", "%", 0, 100, 0.1, 0.6, 0, "0.00 %", true },
    { "Filter_Mode", "Filter Mode", "", 0, 3, 1, 1, 0, "LPF", false },
    { "Filter_Mod_Depth", "Filter Mod Depth", "", -100, 100, 1, 1, 0, "0", true },
    { "Pitch_Env_Release", "Pitch Envelope Release", "Ms", 1, 250, 0.1, 0.3, 200, "200 Ms", true },
    { "Pitch_Env_Release_Curve", "Pitch Envelope Release Curve", "", 1, 30, 0.001, 0.5, 1, "1.000", true },
    { "Pitch_Env_Loop", "Pitch Envelope Loop", "", 0, 1, 1, 1, 0, "0", false },
    { "Pitch_Env_Depth", "Pitch Envelope Depth", "%", 0, 100, 0.1, 0.5, 0, "0.00 %", true },
    { "Trigger_Probability", "Trigger Probability", "%", 0, 100, 0.1, 1, 100, "100.00 %", false },
    { "Velocity_Random_Amount", "Random Velocity", "%", 0, 100, 0.1, 1, 0, "0.00 %", false },
    { "Drive", "Drive", "", 0, 1, 0.0001, 0.3, 0, "0.0000", false },
    { "Level", "Level", "dB", -70, 12, 0.01, 1.5, -6, "-6.00 dB", false },
    { "Velocity_Tracking", "Velocity Tracking", "", 0, 1, 1, 1, 0, "0", false },
    { "Pan", "Pan", "%", -100, 100, 1, 1, 0, "0.00 %", false },
    { "Solo", "Solo", "", 0, 1, 1, 1, 0, "0", false },
    { "Mute", "Mute", "", 0, 1, 1, 1, 0, "0", false },
};

const ParameterRow companionRow { "", " Probability", "", -1, 1, 0.001, 1, 0, "0.000", false };
const ParameterRow outputAmplitudeRow { "Output_Amplitude", "Output Amplitude", "dB", -70, 12, 0.01, 1.5, 0, "+0.00 dB", false };

const char* const partDisplayNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

// The host's 0-1 value that a value of the parameter has.
double toHostValue (const ParameterRow& row, double value)
{
    return std::pow ((value - row.start) / (row.end - row.start), row.skew);
}

// The parameter's value for a 0-1 value from the host, on a step of the
// range counted from its start.
double fromHostValue (const ParameterRow& row, double hostValue)
{
    const auto value = row.start + (row.end - row.start) * std::pow (hostValue, 1.0 / row.skew);
    const auto snapped = row.start + row.interval * std::floor ((value - row.start) / row.interval + 0.5);
    return std::min (row.end, std::max (row.start, snapped));
}

// The number that a value text shows: the filter modes by their position,
// the bottom of the decibel range by its value.
double numberIn (const std::string& text)
{
    const char* const modes[] = { "LPF", "HPF", "BPF", "NOTCH" };

    for (int mode = 0; mode < 4; ++mode)
        if (text == modes[mode])
            return mode;

    if (text == "-INF dB")
        return -70.0;

    return std::strtod (text.c_str(), nullptr);
}

// Half of the last shown digit: the text of a value is within this of it.
double textPrecision (const std::string& defaultText)
{
    const auto dot = defaultText.find ('.');

    if (dot == std::string::npos)
        return 0.5;

    const auto decimals = defaultText.find_first_not_of ("0123456789", dot + 1) - dot - 1;
    return 0.5 * std::pow (10.0, -(double) decimals);
}

class ParameterTable : public StartedPlugin
{
protected:
    // Checks one parameter at the given host index: what it shows at its
    // default, then the value it takes for host values across the range.
    void checkParameter (int index, const ParameterRow& row, const std::string& displayName)
    {
        SCOPED_TRACE ("index " + std::to_string (index) + ", " + displayName);

        // The client gives names of up to 32 characters.
        EXPECT_EQ (host->parameterName (index), displayName.substr (0, 32));
        EXPECT_EQ (host->parameterLabel (index), row.label);
        EXPECT_EQ (host->parameterDisplay (index), row.defaultText);
        EXPECT_NEAR (host->getParameter (index), toHostValue (row, row.defaultValue), 1.0e-6);

        const auto precision = textPrecision (row.defaultText);

        for (const double hostValue : { 0.0, 0.07, 0.23, 0.37, 0.5, 0.64, 0.81, 0.96, 1.0 })
        {
            SCOPED_TRACE ("host value " + std::to_string (hostValue));
            const auto value = fromHostValue (row, hostValue);

            host->setParameter (index, (float) hostValue);

            EXPECT_NEAR (host->getParameter (index), toHostValue (row, value), 2.0e-6);
            EXPECT_NEAR (numberIn (host->parameterDisplay (index)), value, precision + 1.0e-6 * std::abs (value));
        }
    }
};

TEST_F (ParameterTable, EveryParameterOfEveryPartThroughTheHostsValues)
{
    int index = 0;

    for (const auto* part : partDisplayNames)
    {
        for (const auto& row : partRows)
        {
            const auto displayName = std::string (part) + " " + row.name;
            checkParameter (index++, row, displayName);

            if (row.hasCompanion)
                checkParameter (index++, companionRow, displayName + companionRow.name);
        }
    }

    EXPECT_EQ (index, 456);
    checkParameter (index, outputAmplitudeRow, outputAmplitudeRow.name);
    EXPECT_EQ (host->effect().numParams, 457);
}
} // namespace
