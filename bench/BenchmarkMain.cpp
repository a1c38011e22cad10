// The benchmarks build processors, which create their preset folders and
// preferences in the home folder, so they run only inside a temporary one:
//
//     tests/with-temp-home.sh build/bench/tessaron_bench

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main (int argc, char** argv)
{
    const char* home = std::getenv ("HOME");
    const char* testHome = std::getenv ("TESSARON_TEST_HOME");

    if (home == nullptr || testHome == nullptr || std::string (home) != testHome)
    {
        std::fprintf (stderr, "Run inside a temporary home folder: tests/with-temp-home.sh %s\n", argv[0]);
        return 2;
    }

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
