// How the program ends: every way out runs the registered clean-ups (terminal
// modes, windows) once, in reverse order of registration, then ends the process.
#pragma once

#include <functional>

#include "text/registration.h"

namespace text {

// Registers a clean-up, which runs on every way out until the registration
// goes away. `fromSignal` tells that the process is ending by a terminating
// signal; clean-ups never run inside a signal handler.
using Cleanup = std::function<void(bool fromSignal)>;
Registration AddCleanup(Cleanup fn);

// Runs the clean-ups and ends the process with `status`.
[[noreturn]] void Exit(int status);

// For tests and the fuzzer, which run the program many times in one process:
// the final step replaced by a hook that receives the status and must not
// return (it throws, typically). An empty hook restores the real exit.
void SetExitHook(std::function<void(int status)> hook);

// Runs the clean-ups, then ends the process by the default action of `sig`
// (a terminating signal that has arrived).
[[noreturn]] void ExitBySignal(int sig);

// Hooks that run before the program writes its last words (the run-time error
// report, "^C"): a terminal that shows graphics goes back to its text screen
// first, so that the words stay on view.
Registration AddBeforeReport(std::function<void()> fn);
void RunBeforeReport();

}  // namespace text
