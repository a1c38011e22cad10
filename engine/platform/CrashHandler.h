#pragma once

// Installs writeCrashLog as the process's crash handler, for the signals
// that the framework's application crash handler covers (illegal
// instruction, abort, arithmetic error, invalid memory access, bus error,
// bad system call) or, on Windows, as the unhandled-exception filter.
//
// The handler writes the log and then hands the crash on to whatever handler
// was in place before: the host's own crash handling, or the system's. On
// POSIX systems that is the host's signal handler or the default action,
// which ends the process by that signal (with a core dump where the system
// makes one), so the host's exit status and crash reports stay as they would
// be without the instrument; the framework's own handler would end the
// process with SIGKILL instead. On Windows it is the host's filter, whose
// answer is ours, or with none the system's own handling of a crash.
//
// Copies of the library that a host loads from several paths share one
// record of the handlers: only one copy's handler is installed at a time,
// and a crash goes on to the host's handler, whatever order the copies were
// loaded and unloaded in (CrashHandlerPosix.cpp and CrashHandlerWindows.cpp
// tell how). Installing again while a copy's handler is in place changes
// nothing, so several instruments in one host don't hand a crash on to each
// other; a handler that the host has put in since is remembered, and ours
// goes back in front of it.
//
// A signal handler that returns has taken care of the fault itself (hosts
// with a garbage collector or a compiler of their own do this): the log's
// entry says so, and the next crash is logged again; a fault that comes back
// at once, at the same instruction on the same thread, is logged once.
//
// The handler runs on the thread's alternate signal stack when the host gave
// it one (so that a stack overflow reaches the host's handler); there the log
// is written only when the stack has room for it.
void installCrashHandler();

// Each installation is undone by one call: when the last one is undone (the
// last processor goes, and the library may be unloaded next), another loaded
// copy's handler, or the handler that was in place before any copy's, is put
// back wherever this copy's is still the installed one, so that a later crash
// never jumps into unloaded code.
void uninstallCrashHandler();

// A member that installs the crash handler while it exists: declared first
// in a class, it covers the construction and destruction of every other
// member.
struct CrashHandlerInstallation
{
    CrashHandlerInstallation() { installCrashHandler(); }
    ~CrashHandlerInstallation() { uninstallCrashHandler(); }

    CrashHandlerInstallation (const CrashHandlerInstallation&) = delete;
    CrashHandlerInstallation& operator= (const CrashHandlerInstallation&) = delete;
};
