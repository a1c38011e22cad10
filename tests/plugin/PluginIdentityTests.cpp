// The plug-in as a VST 2.x host sees it, through our test host.

#include "StartedPlugin.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

namespace
{
using Plugin = StartedPlugin;

TEST_F (Plugin, Identity)
{
    const auto& effect = host->effect();

    EXPECT_EQ (host->effectName(), "Tessaron");
    EXPECT_EQ (host->productString(), "Tessaron");
    EXPECT_EQ (host->vendorString(), "Tolvane_Works");
    EXPECT_EQ (effect.uniqueID, CCONST ('t', 'w', 'T', 's'));
    EXPECT_EQ (effect.version, 110);
    EXPECT_EQ (host->vendorVersion(), 110);
    EXPECT_EQ (host->category(), kPlugCategSynth);
    EXPECT_EQ (static_cast<int> (host->dispatch (effGetVstVersion)), 2400);
}

// With 12 parts of 38 parameters each (24 rows, 14 of them with a random-range companion), the 456
// part parameters plus Output Amplitude give the 457 counted here, the same total that the
// parameter table test reaches index by index.
TEST_F (Plugin, FlagsAndCounts)
{
    const auto& effect = host->effect();

    EXPECT_TRUE (effect.flags & effFlagsIsSynth);
    EXPECT_TRUE (effect.flags & effFlagsCanReplacing);
    EXPECT_TRUE (effect.flags & effFlagsProgramChunks);
    EXPECT_FALSE (effect.flags & effFlagsCanDoubleReplacing);
    EXPECT_TRUE (effect.flags & effFlagsHasEditor);

    EXPECT_EQ (effect.numPrograms, 1);
    EXPECT_EQ (effect.numParams, 457);
    EXPECT_EQ (effect.numInputs, 0);
    EXPECT_EQ (effect.numOutputs, 32);
}

TEST_F (Plugin, MidiCanDo)
{
    // VST 2.x canDo answers 1 for a feature the plug-in supports and -1 for one it refuses, so
    // MIDI is only received, never sent.
    for (const auto* yes : { "receiveVstEvents", "receiveVstMidiEvent", "receiveVstMidiEvents" })
        EXPECT_EQ (host->canDo (yes), 1) << yes;

    for (const auto* no : { "sendVstEvents", "sendVstMidiEvent", "sendVstMidiEvents" })
        EXPECT_EQ (host->canDo (no), -1) << no;
}

struct ParameterCase
{
    int index;
    const char* name;
    const char* label;
    const char* display;
};

// Indices follow the table's order with companions counted: Filter Mode comes after ten rows with
// companions (20), and C# starts at 38, so its Cutoff is 38 + 16 = 54.
TEST_F (Plugin, ParameterNamesLabelsAndTexts)
{
    // VST 2.x hosts pass short buffers; the client cuts names to fit them.
    const ParameterCase cases[] = {
        { 0, "C Carrier Frequency", "Hz", "220 Hz" },
        { 20, "C Filter Mode", "", "LPF" },
        { 30, "C Trigger Probability", "%", "100.00 %" },
        { 33, "C Level", "dB", "-6.00 dB" },
        { 54, "C# Cutoff", "Hz", "11000 Hz" },
        { 456, "Output Amplitude", "dB", "+0.00 dB" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (host->parameterName (c.index), c.name) << c.index;
        EXPECT_EQ (host->parameterLabel (c.index), c.label) << c.index;
        EXPECT_EQ (host->parameterDisplay (c.index), c.display) << c.index;
    }
}

TEST_F (Plugin, ParameterSetAndGet)
{
    // Host value 0 is the bottom of the -70 to 12 dB range, which the display shows as "-INF dB"
    // rather than a number.
    host->setParameter (456, 0.0f);
    EXPECT_EQ (host->getParameter (456), 0.0f);
    EXPECT_EQ (host->parameterDisplay (456), "-INF dB");

    // Host value 1 on Filter Mode (range 0 to 3, step 1) selects mode 3, the fourth of LPF, HPF,
    // BPF and NOTCH.
    host->setParameter (20, 1.0f);
    EXPECT_EQ (host->parameterDisplay (20), "NOTCH");
}

// One block of not-a-number from the host on a sound parameter, then the old
// value back: the parameter never held it, and every later note sounds.
TEST_F (Plugin, NotANumberFromTheHostChangesNothing)
{
    // Each index is a sound parameter of part C: carrier 0, FM depth 4, feedback 6, cutoff 16 and
    // resonance 18, counting companions between them.
    const struct
    {
        int index;
        const char* name;
    } cases[] = { { 0, "carrier" }, { 4, "FM depth" }, { 6, "feedback" }, { 16, "cutoff" }, { 18, "resonance" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The value and its text are read before the NaN so that both can be compared afterwards,
        // and the value is set back so that the note and the next case start from it.
        const auto before = host->getParameter (c.index);
        const auto display = host->parameterDisplay (c.index);

        host->setParameter (c.index, std::numeric_limits<float>::quiet_NaN());
        // One block is rendered so that the NaN reaches the processing before the value is read
        // back.
        host->render (512, {});
        EXPECT_EQ (host->getParameter (c.index), before);
        EXPECT_EQ (host->parameterDisplay (c.index), display);
        host->setParameter (c.index, before);

        // Note-on for note 60 at velocity 100 at sample 0; over 8192 samples channel 0 must stay
        // finite and peak above 0.05, so the sound survived the NaN.
        const auto out = host->render (8192, { { 0, { 0x90, 60, 100 } } });
        float loudest = 0.0f;

        for (const auto sample : out[0])
        {
            ASSERT_TRUE (std::isfinite (sample));
            loudest = std::max (loudest, std::abs (sample));
        }

        EXPECT_GT (loudest, 0.05f);

        const auto chunk = host->getChunk();
        // The saved state must hold no parameter written as NaN.
        EXPECT_EQ (std::string (chunk.begin(), chunk.end()).find ("value=\"nan"), std::string::npos);
        host->render (44100, {}); // let the note end
    }
}

TEST_F (Plugin, ProcessesSilenceWithoutNotes)
{
    const auto out = host->render (2048, {});
    ASSERT_EQ (out.size(), 32u);

    // With no events, every sample of all 32 channels must be exactly zero.
    for (const auto& channel : out)
        for (auto sample : channel)
            ASSERT_EQ (sample, 0.0f);
}

//==============================================================================
struct CommandResult
{
    int status;
    std::string output;
};

CommandResult runHost (const std::string& arguments)
{
    // Redirecting stderr into stdout lets one pipe capture the error messages that the error-case
    // test looks for.
    const auto command = std::string (TESSARON_HOST_PATH) + " " + arguments + " 2>&1";
    // The pclose deleter closes the pipe if reading throws before the status is taken.
    std::unique_ptr<FILE, int (*) (FILE*)> pipe (popen (command.c_str(), "r"), pclose);
    std::string output;
    char buffer[4096];

    while (auto read = fread (buffer, 1, sizeof (buffer), pipe.get()))
        output.append (buffer, read);

    // The pipe is released first so that the deleter never closes it a second time; WEXITSTATUS
    // then extracts the host's exit code from pclose's wait status.
    const auto status = pclose (pipe.release());
    return { WEXITSTATUS (status), output };
}

TEST (HostCommand, PrintsIdentityAndParameters)
{
    const auto result = runHost (std::string (TESSARON_PLUGIN_PATH) + " --info --params");

    EXPECT_EQ (result.status, 0) << result.output;
    EXPECT_NE (result.output.find ("name: Tessaron\n"), std::string::npos);
    EXPECT_NE (result.output.find ("parameters: 457\n"), std::string::npos);
    EXPECT_NE (result.output.find ("outputs: 32\n"), std::string::npos);
    // Each --params line is index, name, label and default text, separated by tabs.
    EXPECT_NE (result.output.find ("456\tOutput Amplitude\tdB\t+0.00 dB\n"), std::string::npos);
}

TEST (HostCommand, ReportsErrorsClearly)
{
    struct ErrorCase
    {
        std::string arguments;
        std::string message;
    };

    // Every case must end with a nonzero exit and print its message; 457 is one past the last
    // valid index.
    const ErrorCase cases[] = {
        { "/no/such/plugin.so --info", "cannot load plug-in library '/no/such/plugin.so'" },
        { "/lib/x86_64-linux-gnu/libm.so.6 --info", "has no VSTPluginMain entry point" },
        { std::string (TESSARON_PLUGIN_PATH) + " --get 457", "parameter index 457 is out of range" },
        { std::string (TESSARON_PLUGIN_PATH) + " --frobnicate", "unknown option '--frobnicate'" },
        { std::string (TESSARON_PLUGIN_PATH) + " --render", "--render needs an argument" },
    };

    for (const auto& c : cases)
    {
        const auto result = runHost (c.arguments);
        EXPECT_NE (result.status, 0) << c.arguments;
        EXPECT_NE (result.output.find (c.message), std::string::npos) << result.output;
    }
}

// A crash of the host's own code, with the plug-in loaded, reaches the
// plug-in's crash handler, whose log must not read as if the plug-in had
// crashed.
TEST (HostCommand, HostsOwnCrashIsLoggedAsNotThePluginsCode)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitized host stops at its write through a null pointer before it crashes";
#endif

    const rlimit noCoreFiles { 0, 0 };
    // A zero core-file limit keeps the deliberate crash from writing a core dump.
    setrlimit (RLIMIT_CORE, &noCoreFiles);

    const char* configHome = std::getenv ("XDG_CONFIG_HOME");
    ASSERT_NE (configHome, nullptr);
    const auto logPath = std::string (configHome) + "/Tolvane Works/TessaronLog.txt";
    // The old log is removed so that the checks read only what this run writes.
    std::remove (logPath.c_str());

    const auto result = runHost (std::string (TESSARON_PLUGIN_PATH) + " --crash");
    EXPECT_NE (result.status, 0) << result.output;

    std::stringstream log;
    log << std::ifstream (logPath).rdbuf();
    EXPECT_NE (log.str().find ("Tessaron's own code is not on the crashing thread's stack"), std::string::npos) << log.str();
    EXPECT_NE (log.str().find ("tessaron-host"), std::string::npos) << log.str();
}
} // namespace
