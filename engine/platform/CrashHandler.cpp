#include "engine/platform/CrashHandler.h"

#include "engine/platform/CrashHandlerPlatform.h"

// Installations are counted, one for each processor: the first one joins
// this copy to the record, the last one to go takes it out again.
std::mutex crashHandlerInstallationLock;

namespace
{
int numInstallations = 0;
} // namespace

void installCrashHandler()
{
    const std::lock_guard<std::mutex> lock (crashHandlerInstallationLock);
    installThisCopysCrashHandler (++numInstallations == 1);
}

void uninstallCrashHandler()
{
    const std::lock_guard<std::mutex> lock (crashHandlerInstallationLock);

    if (numInstallations == 0 || --numInstallations > 0)
        return;

    removeThisCopysCrashHandler();
}
