// Stopping and continuing the program as a job of the shell. SIGTSTP (sent
// from outside: the terminal's raw mode makes Ctrl-Z a key, byte 26, and sends
// no signal for it) gives the terminal back as on exit, then stops the process;
// SIGCONT takes the terminal again and shows what was on view. The handlers
// only note the signal and wake the program's waits; the work is done at the
// program's next look (HandleJobControl), from its waits for keys, its screen
// writes and its waits for a full terminal.
#pragma once

#include <atomic>
#include <functional>

#include "text/registration.h"

namespace text {

namespace job_notes {
extern std::atomic<bool> stop;       // SIGTSTP has arrived
extern std::atomic<bool> continued;  // SIGCONT has arrived
}  // namespace job_notes

// Installs the handlers, once: SIGTSTP's unless the program was started with
// it ignored (then it stays ignored), and SIGCONT's.
void InstallJobControl();

// What gives the terminal back before the process stops, and what takes it
// again once it continues, until the registration goes away. Given back
// newest first, taken again oldest first. `gaveBack` tells the taking whether
// the giving back ran before: false when the process was stopped by a signal
// it cannot see (SIGSTOP), and the shell may have reset the terminal since.
Registration AddJobControl(std::function<void()> giveBack, std::function<void(bool gaveBack)> takeAgain);

// While one lives, a stop is not acted on: HandleJobControl does nothing, and
// a stop noted meanwhile waits for the program's next look after the last
// hold has gone (the waits are woken then). For what must reach the terminal
// whole together with the state that says it has: the alternate screen
// entered and the hooks that give it back added, or the hooks removed and the
// text screen given back. SIGTTOU and SIGTTIN are blocked meanwhile, so that
// a job in the background writes those bytes whole rather than being stopped
// among them by a stop it cannot handle.
class JobControlHold {
public:
    JobControlHold();
    ~JobControlHold();
    JobControlHold(const JobControlHold&) = delete;
    JobControlHold& operator=(const JobControlHold&) = delete;
};

// Whether a stop or a continue waits to be acted on.
inline bool JobControlNoted() {
    return job_notes::stop.load(std::memory_order_relaxed) || job_notes::continued.load(std::memory_order_relaxed);
}

// Acts on what has been noted: on a stop, gives the terminal back, stops the
// process by SIGTSTP's own action, and takes the terminal again when it
// continues (also where the stop is refused: a process group that no shell
// watches is not stopped); on a continue alone, takes it again. Returns whether
// the terminal was taken again. `first` runs before anything else is written
// (a write cut short closes what it was in). Does nothing while it runs
// already (the hooks' own writes come back here), or while a hold lives.
bool HandleJobControl(const std::function<void()>& first = {});

}  // namespace text
