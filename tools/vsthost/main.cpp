// tessaron-host: loads a VST 2.x plug-in library and drives it as a host
// would, from the command line. Run without arguments for its usage.

#include "AudioThread.h"
#include "EditorWindow.h"
#include "VstHost.h"
#include "WavWriter.h"
#include "WindowsApi.h"

#ifndef _WIN32
#include <csignal>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

namespace
{
// Also serves as the table of known options: isKnownOption accepts a word only if it appears here
// after two spaces and before one space, so a new action or option needs its own line in this
// text, written that way, or main rejects it.
const char* const usage =
    "usage: tessaron-host PLUGIN.so [options and actions]\n"
    "options:\n"
    "  --rate HZ            sample rate (44100)\n"
    "  --block N            block size (512)\n"
    "  --size-window HOW    how the host answers the editor's requests for another\n"
    "                       window size: now (resize this window at once, the\n"
    "                       default), late (as Ardour does: resize this window and\n"
    "                       the plug-in's own one from a second X connection, whose\n"
    "                       requests reach the X server only after the plug-in's\n"
    "                       request has returned; Linux only) or refuse\n"
    "  --host-crash-handler install a crash handler of the host's own before the\n"
    "                       plug-in loads (on Windows an unhandled-exception\n"
    "                       filter, on Linux a handler of invalid memory access):\n"
    "                       it ends the host with exit code 43\n"
    "actions, run in the order given:\n"
    "  --info               identity, flags and counts\n"
    "  --params             every parameter: index, name, label and display text\n"
    "  --get INDEX          a parameter's normalised value and display text\n"
    "  --set INDEX=VALUE    set a parameter's normalised value\n"
    "  --save-chunk FILE    write the plug-in's state chunk to FILE\n"
    "  --load-chunk FILE    give the plug-in the state chunk in FILE\n"
    "  --midi POS:HEX       queue a MIDI message for the next render, at sample POS\n"
    "                       (for example 0:903C64 is note 60 on, velocity 100)\n"
    "  --render SAMPLES     process SAMPLES samples with the queued MIDI\n"
    "  --channels A,B,...   output channels that --wav writes (0,1)\n"
    "  --wav FILE           write the last render to a 32-bit float WAV file\n"
    "  --crash              crash the host on purpose (a write through a null\n"
    "                       pointer), so that the plug-in's crash log shows\n"
    "  --load-copy PATH     load a second copy of the plug-in's library, from\n"
    "                       another path, and open the plug-in in it\n"
    "  --unload-copy        close the plug-in in that copy and unload its library\n"
    "  --unload-plugin      close the plug-in and unload its library; only\n"
    "                       --unload-copy and --crash may follow\n"
    "  --threads ROUNDS     on four threads at once, ROUNDS times on each: open the\n"
    "                       plug-in in a host of its own, render a block, close it;\n"
    "                       then print how many rendered\n"
    "editor actions (on Linux they need an X server with a window manager):\n"
    "  --editor SECONDS     open the editor in a window (if it is not open) and keep\n"
    "                       it open SECONDS, processing audio all the while\n"
    "  --screenshot FILE    save the open editor's window as an image (PNG by name;\n"
    "                       not on Windows, where the window is taken from outside)\n"
    "  --click X,Y          click at window position X,Y\n"
    "  --drag X,Y,X2,Y2     drag from X,Y to X2,Y2\n"
    "  --type TEXT          press the keys of TEXT's letters and digits where the\n"
    "                       keyboard focus is, without shift (Linux only)\n"
    "  --hide-window        hide the editor's window without closing the editor, as\n"
    "                       hosts do when the user closes their window\n"
    "  --show-window        show the hidden window again\n"
    "  --close-editor       close the editor (it also closes at the end)\n"
    "  --close-plugin       close the plug-in (effClose) with its editor still open,\n"
    "                       as hosts do that quit without closing the editor first;\n"
    "                       then the window goes; no action may follow\n"
    "  --process SECONDS    process audio in real time for SECONDS without an editor\n"
    "  (--set while the editor is open is automation from the host)\n";

// Thrown for bad command-line input and failed actions; main catches it like any std::exception,
// prints its text and returns 1.
struct Failure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Accepts only text that std::stol consumes entirely: "12" gives 12, while "12x", an empty text or
// a value beyond long's range all end in a Failure that names what was being parsed.
long parseInteger (const std::string& text, const std::string& what)
{
    try
    {
        size_t used = 0;
        const auto value = std::stol (text, &used);

        // Trailing characters leave used short of the size: for "12x", used is 2 of 3, so control
        // falls through to the throw.
        if (used == text.size())
            return value;
    }
    catch (const std::exception&)
    {
    }

    // Reached both for trailing text and after std::stol's invalid_argument or out_of_range, which
    // the empty catch swallows.
    throw Failure ("invalid " + what + ": '" + text + "'");
}

// Same rule as parseInteger but with std::stod: "0.5" gives 0.5 and "0.5s" fails.
double parseNumber (const std::string& text, const std::string& what)
{
    try
    {
        size_t used = 0;
        const auto value = std::stod (text, &used);

        if (used == text.size())
            return value;
    }
    catch (const std::exception&)
    {
    }

    throw Failure ("invalid " + what + ": '" + text + "'");
}

// The text before the first colon is the sample position, and after it come two, four or six hex
// digits for one to three bytes, so "0:903C64" gives position 0 and bytes 0x90, 0x3C, 0x64; bytes
// not given stay zero from the value-initialisation.
VstHost::MidiEvent parseMidi (const std::string& text)
{
    const auto colon = text.find (':');
    const auto hex = colon == std::string::npos ? std::string() : text.substr (colon + 1);

    // Odd digit counts and more than three bytes are refused before any byte is parsed, so the
    // loop below never writes a byte index above 2.
    if (colon == std::string::npos || hex.size() < 2 || hex.size() > 6 || hex.size() % 2 != 0)
        throw Failure ("invalid MIDI event '" + text + "': expected POS:HEX with one to three bytes");

    VstHost::MidiEvent event {};
    event.samplePosition = parseInteger (text.substr (0, colon), "MIDI position");

    for (size_t i = 0; i < hex.size(); i += 2)
    {
        const auto byte = hex.substr (i, 2);

        // std::stoi would take a pair such as "+1" or stop early at "0g" without complaint, so
        // each pair must hold only hex digits first.
        if (byte.find_first_not_of ("0123456789abcdefABCDEF") != std::string::npos)
            throw Failure ("invalid MIDI byte '" + byte + "' in '" + text + "'");

        // i / 2 maps digit offsets 0, 2 and 4 to bytes 0, 1 and 2.
        event.bytes[i / 2] = static_cast<unsigned char> (std::stoi (byte, nullptr, 16));
    }

    return event;
}

// Only these three exact lower-case words are accepted; anything else is a Failure.
EditorWindow::SizeWindowAnswer parseSizeWindowAnswer (const std::string& text)
{
    if (text == "now")
        return EditorWindow::SizeWindowAnswer::resizeAtOnce;
    if (text == "late")
        return EditorWindow::SizeWindowAnswer::resizeLateFromSecondConnection;
    if (text == "refuse")
        return EditorWindow::SizeWindowAnswer::refuse;

    throw Failure ("invalid --size-window '" + text + "': expected now, late or refuse");
}

// Splits on commas and parses each item as an integer: "0,1" gives {0, 1}, an empty text gives no
// channels, a trailing comma adds nothing, and an empty item such as the middle of "0,,1" fails.
std::vector<int> parseChannels (const std::string& text)
{
    std::vector<int> channels;
    std::stringstream stream (text);

    for (std::string item; std::getline (stream, item, ',');)
        channels.push_back (static_cast<int> (parseInteger (item, "channel")));

    return channels;
}

// Reuses the comma-list parser, then requires exactly count numbers: two for a click, four for a
// drag.
std::vector<int> parseCoordinates (const std::string& text, size_t count)
{
    const auto values = parseChannels (text);

    if (values.size() != count)
        throw Failure ("invalid position '" + text + "': expected " + std::to_string (count) + " numbers separated by commas");

    return values;
}

// Spells an int as its four bytes from the most significant down, for printing the unique ID:
// 0x41424344 gives "ABCD".
std::string fourCharacters (int value)
{
    std::string text;

    for (int shift = 24; shift >= 0; shift -= 8)
        text += static_cast<char> ((value >> shift) & 0xff);

    return text;
}

// Accepts only 0 to numParams - 1, so with 8 parameters both "8" and "-1" fail before the plug-in
// is asked anything.
int checkedIndex (const VstHost& host, const std::string& text)
{
    const auto index = parseInteger (text, "parameter index");

    if (index < 0 || index >= host.effect().numParams)
        throw Failure ("parameter index " + text + " is out of range");

    return static_cast<int> (index);
}

// Prints identity, each flag bit as yes or no, the counts, and the plug-in's canDo answer for six
// MIDI event capabilities.
void printInfo (const VstHost& host)
{
    const auto& effect = host.effect();
    // Tests one bit of the effect's flags word.
    const auto flag = [&] (int bit)
    { return (effect.flags & bit) != 0 ? "yes" : "no"; };

    std::cout << "name: " << host.effectName() << "\n"
              << "vendor: " << host.vendorString() << "\n"
              << "product: " << host.productString() << "\n"
              << "unique id: " << fourCharacters (effect.uniqueID) << "\n"
              << "version: " << effect.version << "\n"
              << "vendor version: " << host.vendorVersion() << "\n"
              << "category: " << host.category() << "\n"
              << "flag has editor: " << flag (effFlagsHasEditor) << "\n"
              << "flag replacing: " << flag (effFlagsCanReplacing) << "\n"
              << "flag double replacing: " << flag (effFlagsCanDoubleReplacing) << "\n"
              << "flag program chunks: " << flag (effFlagsProgramChunks) << "\n"
              << "flag synth: " << flag (effFlagsIsSynth) << "\n"
              << "programs: " << effect.numPrograms << "\n"
              << "parameters: " << effect.numParams << "\n"
              << "inputs: " << effect.numInputs << "\n"
              << "outputs: " << effect.numOutputs << "\n";

    for (const auto* what : { "receiveVstEvents", "receiveVstMidiEvent", "receiveVstMidiEvents", "sendVstEvents", "sendVstMidiEvent", "sendVstMidiEvents" })
        std::cout << "can do " << what << ": " << host.canDo (what) << "\n";
}

// One tab-separated line per parameter, index 0 to numParams - 1.
void printParameters (const VstHost& host)
{
    for (int i = 0; i < host.effect().numParams; ++i)
        std::cout << i << "\t" << host.parameterName (i) << "\t" << host.parameterLabel (i) << "\t" << host.parameterDisplay (i) << "\n";
}

// Reads the whole file as bytes for --load-chunk; a file that cannot be opened is a Failure, an
// empty one gives an empty vector.
std::vector<uint8_t> readFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);

    if (! in)
        throw Failure ("cannot read '" + path + "'");

    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

// The stream is checked only after the write, so a failed open and a failed write end in the same
// Failure.
void writeFile (const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out (path, std::ios::binary);
    out.write (reinterpret_cast<const char*> (bytes.data()), static_cast<std::streamsize> (bytes.size()));

    if (! out)
        throw Failure ("cannot write '" + path + "'");
}

// State shared by the actions of one run: the main host by reference, MIDI waiting for the next
// render, the last render's output, and the optional editor, its audio thread and a second library
// copy, each held in a unique_ptr that is empty when absent.
struct Session
{
    VstHost& host;
    double sampleRate;
    // Filled by --midi and emptied after each --render, so each event is used by one render only.
    std::vector<VstHost::MidiEvent> queuedMidi;
    // One vector per output channel, as host.render returns it; --wav picks its channels from
    // here.
    std::vector<std::vector<float>> lastRender;
    // Output channels that --wav writes, in this order; --channels replaces the whole list.
    std::vector<int> wavChannels { 0, 1 };
    EditorWindow::SizeWindowAnswer sizeWindowAnswer = EditorWindow::SizeWindowAnswer::resizeAtOnce;
    // Set only while the editor is open; openEditor creates it together with audio, and closing
    // paths reset audio before it.
    std::unique_ptr<EditorWindow> editor;
    std::unique_ptr<AudioThread> audio;
    // Empty until --load-copy; another --load-copy or --unload-copy destroys the host object held
    // before.
    std::unique_ptr<VstHost> copy;
    // Path of the main library, from which openOnThreads opens its extra hosts.
    std::string libraryPath;

    // Creates the window and its audio thread on first use and returns the same window afterwards,
    // so a second --editor only idles longer.
    EditorWindow& openEditor()
    {
        if (editor == nullptr)
        {
            editor = std::make_unique<EditorWindow> (host, sizeWindowAnswer);
            audio = std::make_unique<AudioThread> (host);
            const auto [width, height] = editor->actualSize();
            // At once: a script waits for this line before it looks at the window.
            std::cout << "editor window: " << width << "x" << height << std::endl;
        }

        return *editor;
    }

    // For actions that need a window but must not open one: they fail unless --editor ran earlier.
    EditorWindow& openedEditor() const
    {
        if (editor == nullptr)
            throw Failure ("no editor is open: use --editor first");

        return *editor;
    }

    // Processes audio on a thread of its own for the given time: the local AudioThread lives until
    // the sleep ends and the function returns. It refuses while the editor is open, since the
    // editor's audio thread would then process as well.
    void processFor (double seconds)
    {
        if (editor != nullptr)
            throw Failure ("--process runs without an editor: use --close-editor first");

        AudioThread audioOnly (host);
        std::this_thread::sleep_for (std::chrono::duration<double> (seconds));
    }

    // Stops the audio thread before destroying the window; does nothing when neither exists, as at
    // the end of main.
    void closeEditor()
    {
        audio.reset();
        editor.reset();
    }

    // The plug-in goes first, then the host's window, as when a host quits.
    void closePlugin()
    {
        // Processing stops before host.close(), and the window is destroyed only after the
        // plug-in, which is the order this action exists to reproduce.
        audio.reset();
        host.close();
        editor.reset();
    }

    // Runs one action against the session. Once the plug-in is closed, only --crash and
    // --unload-copy get through, since neither touches the main plug-in.
    void run (const std::string& action, const std::string& argument)
    {
        if (host.isClosed() && action != "--crash" && action != "--unload-copy")
            throw Failure (action + " after --close-plugin: the plug-in is closed");

        if (action == "--info")
            printInfo (host);
        else if (action == "--params")
            printParameters (host);
        else if (action == "--get")
        {
            const auto index = checkedIndex (host, argument);
            std::cout << index << "\t" << host.getParameter (index) << "\t" << host.parameterDisplay (index) << "\n";
        }
        else if (action == "--set")
        {
            // The index is everything before the first '=' and the value everything after, so
            // "3=0.25" sets parameter 3 to 0.25, narrowed to float.
            const auto equals = argument.find ('=');

            if (equals == std::string::npos)
                throw Failure ("invalid --set '" + argument + "': expected INDEX=VALUE");

            host.setParameter (checkedIndex (host, argument.substr (0, equals)),
                               static_cast<float> (parseNumber (argument.substr (equals + 1), "parameter value")));
        }
        else if (action == "--save-chunk")
            writeFile (argument, host.getChunk());
        else if (action == "--load-chunk")
            host.setChunk (readFile (argument));
        else if (action == "--midi")
            queuedMidi.push_back (parseMidi (argument));
        else if (action == "--render")
        {
            // Zero passes this check; negative counts fail.
            const auto numSamples = parseInteger (argument, "number of samples");

            if (numSamples < 0)
                throw Failure ("invalid number of samples: " + argument);

            // The editor's audio thread pauses: one thread processes at a time.
            const auto wasProcessing = audio != nullptr;
            // The AudioThread is destroyed rather than paused; the one started afterwards is a new
            // object.
            audio.reset();
            lastRender = host.render (numSamples, queuedMidi);

            if (wasProcessing)
                audio = std::make_unique<AudioThread> (host);

            // Queued events belong to this render only.
            queuedMidi.clear();
        }
        else if (action == "--channels")
            wavChannels = parseChannels (argument);
        else if (action == "--wav")
            writeWav (argument);
        else if (action == "--editor")
            openEditor().idle (parseNumber (argument, "number of seconds"));
        else if (action == "--screenshot")
            openedEditor().saveScreenshot (argument);
        else if (action == "--click")
        {
            const auto at = parseCoordinates (argument, 2);
            openedEditor().click (at[0], at[1]);
        }
        else if (action == "--drag")
        {
            const auto at = parseCoordinates (argument, 4);
            openedEditor().drag (at[0], at[1], at[2], at[3]);
        }
        else if (action == "--type")
        {
            // Latin-1 keysyms are the characters' own codes.
            for (const auto c : argument)
                openedEditor().pressKey (static_cast<unsigned char> (c));
        }
        else if (action == "--hide-window")
            openedEditor().hide();
        else if (action == "--show-window")
            openedEditor().show();
        else if (action == "--close-editor")
            closeEditor();
        else if (action == "--close-plugin")
            closePlugin();
        else if (action == "--process")
            processFor (parseNumber (argument, "number of seconds"));
        else if (action == "--crash")
            crash();
        else if (action == "--load-copy")
            copy = std::make_unique<VstHost> (argument);
        else if (action == "--unload-copy")
            copy.reset();
        else if (action == "--unload-plugin")
        {
            // Closes the editor and plug-in as --close-plugin does, then unloads the library;
            // after this the check at the top of run lets only --crash and --unload-copy through.
            closePlugin();
            host.unload();
        }
        else if (action == "--threads")
            openOnThreads (parseInteger (argument, "number of rounds"));
    }

    // Hosts open and close plug-ins on threads of their own, several at once.
    // The library stays loaded by this session's host all the while.
    void openOnThreads (long rounds) const
    {
        // Each thread opens, starts, renders 64 samples with no MIDI and destroys its own VstHost
        // per round; the threads share only the counter.
        constexpr int numThreads = 4;
        // Atomic because all four threads increment it.
        std::atomic<long> rendered { 0 };
        std::vector<std::thread> threads;

        for (int thread = 0; thread < numThreads; ++thread)
            threads.emplace_back ([this, rounds, &rendered]
                                  {
                                      for (long round = 0; round < rounds; ++round)
                                      {
                                          try
                                          {
                                              // A fresh host for every round, destroyed at the end
                                              // of the try block before the next round starts.
                                              VstHost other (libraryPath);
                                              other.start (sampleRate, 64);

                                              // A round counts only if render returns one buffer
                                              // per output; a VstHost::Error just leaves it
                                              // uncounted, while any other exception escaping a
                                              // thread ends the program through std::terminate.
                                              if (other.render (64, {}).size() == static_cast<size_t> (other.numOutputs()))
                                                  ++rendered;
                                          }
                                          catch (const VstHost::Error&)
                                          {
                                          }
                                      } });

        for (auto& thread : threads)
            thread.join();

        // With 10 rounds this prints a total of 40; a smaller count means some rounds threw or
        // returned the wrong number of buffers.
        std::cout << "rendered on threads: " << rendered << " of " << numThreads * rounds << "\n";
    }

    static void crash()
    {
        // endl flushes the line before the faulting write, so it is seen even though the process
        // dies.
        std::cout << "crashing" << std::endl;
        *static_cast<volatile int*> (nullPointer) = 1;
    }

    // Read through volatile, so the write in crash must load it at run time and really takes
    // place.
    static inline void* volatile nullPointer = nullptr;

    // Takes the --channels outputs from the last render in the given order; any index the render
    // lacks fails, including every index before the first render.
    void writeWav (const std::string& path) const
    {
        std::vector<std::vector<float>> channels;

        for (auto channel : wavChannels)
        {
            if (channel < 0 || channel >= static_cast<int> (lastRender.size()))
                throw Failure ("no output channel " + std::to_string (channel) + " in the last render");

            channels.push_back (lastRender[static_cast<size_t> (channel)]);
        }

        if (! writeWavFile (path, channels, sampleRate))
            throw Failure ("cannot write '" + path + "'");

        std::cout << "wrote " << path << "\n";
    }
};

// The host's own crash handling, as a host installs it before it loads
// plug-ins: ends the host with exit code 43.
#ifdef _WIN32
LONG WINAPI hostCrashFilter (EXCEPTION_POINTERS*)
{
    // Ends the process at once with code 43, without cleanup, so a crash is told apart from the 0,
    // 1 and 2 that main returns.
    TerminateProcess (GetCurrentProcess(), 43);
    return EXCEPTION_EXECUTE_HANDLER;
}

void installHostCrashHandler()
{
    // Installed while options are parsed, so before the plug-in loads; it replaces any previous
    // top-level filter.
    SetUnhandledExceptionFilter (hostCrashFilter);
}
#else
void hostCrashHandler (int)
{
    // _exit ends at once without atexit handlers or stream flushing, which suits a signal handler.
    _exit (43);
}

void installHostCrashHandler()
{
    // Zeroed so sa_flags is 0; only SIGSEGV is routed to the handler.
    struct sigaction action = {};
    action.sa_handler = hostCrashHandler;
    sigemptyset (&action.sa_mask);
    sigaction (SIGSEGV, &action, nullptr);
}
#endif

// --rate and --block are named directly; any other word must begin with -- and appear in the usage
// text between two spaces and one space, so "--info" matches but "--inf" and "info" do not.
bool isKnownOption (const std::string& option)
{
    return option == "--rate" || option == "--block"
           || (option.rfind ("--", 0) == 0 && std::string (usage).find ("  " + option + " ") != std::string::npos);
}

// Every known option takes one argument except these ten flags; a new flag must be listed here, or
// main takes the next word as its argument.
bool takesArgument (const std::string& option)
{
    return option != "--info" && option != "--params" && option != "--close-editor" && option != "--close-plugin"
           && option != "--crash" && option != "--hide-window" && option != "--show-window"
           && option != "--host-crash-handler" && option != "--unload-copy" && option != "--unload-plugin";
}
} // namespace

// Parses every option first, then loads and starts the plug-in and runs the actions in order. Exit
// codes: 2 without arguments, 1 on any error, 0 on success.
int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << usage;
        return 2;
    }

    try
    {
        const std::string libraryPath = argv[1];
        std::vector<std::pair<std::string, std::string>> actions;
        double sampleRate = 44100.0;
        long blockSize = 512;
        auto sizeWindowAnswer = EditorWindow::SizeWindowAnswer::resizeAtOnce;

        // --rate, --block and --size-window may appear among the actions, yet they take effect
        // before any action, because actions run only after this loop; --host-crash-handler is
        // installed at once.
        for (int i = 2; i < argc; ++i)
        {
            const std::string action = argv[i];
            std::string argument;

            if (! isKnownOption (action))
                throw Failure ("unknown option '" + action + "'\n" + usage);

            if (takesArgument (action))
            {
                // An option at the very end without its value is an error, not an empty argument.
                if (i + 1 >= argc)
                    throw Failure (action + " needs an argument");

                // Taken verbatim, even when it starts with --.
                argument = argv[++i];
            }

            if (action == "--rate")
                sampleRate = parseNumber (argument, "sample rate");
            else if (action == "--block")
                blockSize = parseInteger (argument, "block size");
            else if (action == "--size-window")
                sizeWindowAnswer = parseSizeWindowAnswer (argument);
            else if (action == "--host-crash-handler")
                installHostCrashHandler();
            else
                actions.emplace_back (action, argument);
        }

        // Checked after parsing, so the last --rate or --block wins: "--rate 0 --rate 48000" is
        // accepted.
        if (sampleRate <= 0 || blockSize <= 0)
            throw Failure ("sample rate and block size must be positive");

        VstHost host (libraryPath);
        host.start (sampleRate, static_cast<int> (blockSize));

        // Aggregate initialisation in field order: the two empty braces are the MIDI queue and
        // last render, then the default channels 0 and 1, and editor, audio and copy start empty.
        Session session { host, sampleRate, {}, {}, { 0, 1 }, sizeWindowAnswer, {}, {}, {}, libraryPath };

        for (const auto& [action, argument] : actions)
            session.run (action, argument);

        // Editor and audio thread go before host.stop(); this does nothing if --close-editor or
        // --close-plugin already ran.
        session.closeEditor();

        host.stop();
        return 0;
    }
    catch (const std::exception& error)
    {
        // Failure and every other standard exception end here with exit code 1, after the session
        // and host have been destroyed during unwinding.
        std::cerr << "tessaron-host: " << error.what() << "\n";
        return 1;
    }
}
