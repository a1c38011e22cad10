#pragma once

#include <mutex>

// What each system's crash handler does to put this copy's handler in place
// and take it out again (CrashHandlerPosix.cpp, CrashHandlerWindows.cpp).
// CrashHandler.cpp counts the installations and calls these while it holds
// crashHandlerInstallationLock.

// Held while this copy's handler is put in place or taken out.
extern std::mutex crashHandlerInstallationLock;

// Puts this copy's handler in place; the first installation joins this copy
// to the copies' record first.
void installThisCopysCrashHandler (bool isFirstInstallation);

// Takes this copy out of the copies' record, once its last installation is
// undone.
void removeThisCopysCrashHandler();
