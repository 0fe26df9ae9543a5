// The signals the program answers: SIGINT is a break (Ctrl-C), SIGTERM, SIGHUP
// and SIGQUIT end it. The handlers only note the signal and wake the program's
// waits through a pipe; everything else (the "^C", the clean-ups) runs outside
// them, at the next check.
#pragma once

#include <atomic>
#include <csignal>

#include "text/process.h"

namespace text {

// The notes the handlers write; read here inline, since they are looked at
// for every key taken.
namespace signal_notes {
extern std::atomic<bool> interrupt;
extern std::atomic<int> terminating;  // the first terminating signal, or 0
}  // namespace signal_notes

// Installs the handlers (once) and ignores SIGPIPE and SIGXFSZ, so that a
// closed output or a file past the file-size limit is a failed write.
void InstallSignalHandlers();

// Ignores SIGXFSZ: a write past the file-size limit (ulimit -f) fails with
// EFBIG, as one to a full disk fails, instead of ending the program.
void IgnoreFileSizeSignal();

// While one lives, SIGINT, SIGTERM, SIGHUP and SIGQUIT are held back
// (blocked), those the program was started ignoring aside: work that must
// leave nothing half done looks at Arrived() where it can stop, undoes what
// it has done and ends by EndBy. When it goes, the signals are let through
// again, and one still held back acts then.
class TerminatingSignalsHeld {
public:
    TerminatingSignalsHeld();
    ~TerminatingSignalsHeld();
    TerminatingSignalsHeld(const TerminatingSignalsHeld&) = delete;
    TerminatingSignalsHeld& operator=(const TerminatingSignalsHeld&) = delete;
    // A signal held back, or 0.
    int Arrived() const;
    // Runs the clean-ups and ends the process by the signal's default action.
    [[noreturn]] static void EndBy(int sig) { ExitBySignal(sig); }

private:
    sigset_t held_{};
    sigset_t was_{};
};

// The read end of the wake-up pipe: readable while a signal has arrived that
// no wait has drained yet; -1 before the handlers are installed. Every blocking
// wait of the program has it in its poll set.
int SignalWakeFd();
// Empties the wake-up pipe (after a wait woke on it; the notes themselves stay).
void DrainSignalWake();
// Makes the wake-up pipe readable; safe in a signal handler (the job control
// handlers wake the waits through it too).
void WakeWaits();

// The number of signals noted so far: a wait that started before a change was
// interrupted by that signal.
unsigned SignalCount();

// SIGINT: set by the handler (and by tests), cleared by the keyboard's reset.
void NoteInterruptSignal();
inline bool InterruptNoted() { return signal_notes::interrupt.load(std::memory_order_relaxed); }
void ClearInterruptNote();

// Ends the process by the terminating signal that has arrived, if one has:
// the clean-ups run, then the signal's own default action ends the process.
// Returns when none has arrived.
inline void EndOnTerminatingSignal() {
    if (const int sig = signal_notes::terminating.load(std::memory_order_relaxed)) ExitBySignal(sig);
}

}  // namespace text
