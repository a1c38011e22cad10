// A program that builds the instrument's processor, which installs the crash
// handler, and then crashes on purpose in the way its argument names:
//   segv         writes to memory that is mapped without access
//   abort        calls std::abort
//   thread-segv  writes to such memory from a second thread
// The crash-log tests run it and read the log it leaves behind.
#include "engine/TessaronAudioProcessor.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

namespace
{
void writeToInaccessibleMemory()
{
    const auto pageSize = (size_t) sysconf (_SC_PAGESIZE);
    auto* page = mmap (nullptr, pageSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);

    if (page == MAP_FAILED)
        std::exit (4);

    *static_cast<volatile int*> (page) = 1;
}
} // namespace

int main (int argc, char** argv)
{
    const char* home = std::getenv ("HOME");
    const char* testHome = std::getenv ("TESSARON_TEST_HOME");

    if (home == nullptr || testHome == nullptr || std::strcmp (home, testHome) != 0)
    {
        std::cerr << "Refusing to run outside a temporary home folder\n";
        return 2;
    }

    const juce::String how = argc > 1 ? argv[1] : "";
    juce::ScopedJuceInitialiser_GUI juce;
    TessaronAudioProcessor processor;

    if (how == "segv")
        writeToInaccessibleMemory();
    else if (how == "abort")
        std::abort();
    else if (how == "thread-segv")
        std::thread (writeToInaccessibleMemory).join();

    // Only an unknown argument gets here.
    return 3;
}
