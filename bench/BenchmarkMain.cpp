// The benchmarks build processors, which create their preset folders and
// preferences in the home folder, so they run only inside a temporary one:
//
//     tests/with-temp-home.sh build/bench/tessaron_bench

#include "tests/TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <cstdio>

int main (int argc, char** argv)
{
    if (! isInsideTemporaryHome())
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
