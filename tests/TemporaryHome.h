#pragma once

#include <cstdlib>
#include <string>

// Tests, fuzz targets and benchmarks build processors, which create preset
// folders, preferences and logs in the home folder. They run only inside the
// temporary home that tests/with-temp-home.sh makes, never in the real one.
inline bool isInsideTemporaryHome()
{
    const char* home = std::getenv ("HOME");
    const char* testHome = std::getenv ("TESSARON_TEST_HOME");

    return home != nullptr && testHome != nullptr && std::string (home) == testHome;
}
