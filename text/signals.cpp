#include "text/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

#include "text/process.h"

namespace text {

// Written only by the handlers (and tests), read by the program. Lock-free, so
// safe in a handler.
std::atomic<bool> signal_notes::interrupt{false};
std::atomic<int> signal_notes::terminating{0};

namespace {

std::atomic<bool>& interruptNoted = signal_notes::interrupt;
std::atomic<int>& terminatingSignal = signal_notes::terminating;
std::atomic<unsigned> signalCount{0};
int wakePipe[2] = {-1, -1};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
              std::atomic<unsigned>::is_always_lock_free);

void Wake() {
    if (wakePipe[1] < 0) return;
    const int saved = errno;
    const char c = 1;
    (void)!::write(wakePipe[1], &c, 1);  // a full pipe is awake already
    errno = saved;
}

void OnInterrupt(int) {
    interruptNoted = true;
    ++signalCount;
    Wake();
}

void OnTerminating(int sig) {
    // The first one is noted; its handler is reset (SA_RESETHAND), so that a
    // second one ends a program that has stopped looking at once.
    int none = 0;
    terminatingSignal.compare_exchange_strong(none, sig);
    ++signalCount;
    Wake();
}

}  // namespace

void InstallSignalHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    if (::pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;
    struct sigaction sa {};
    // While one handler runs the others wait: each sees the counters whole.
    sigemptyset(&sa.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&sa.sa_mask, s);
    sa.sa_flags = 0;  // no restart: a blocked call returns to let the program look
    sa.sa_handler = OnInterrupt;
    ::sigaction(SIGINT, &sa, nullptr);
    sa.sa_handler = OnTerminating;
    sa.sa_flags = static_cast<int>(SA_RESETHAND);
    for (int s : {SIGTERM, SIGHUP, SIGQUIT}) ::sigaction(s, &sa, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    IgnoreFileSizeSignal();
}

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

#if !defined(__EMSCRIPTEN__)
TerminatingSignalsHeld::TerminatingSignalsHeld() {
    sigemptyset(&held_);
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction now {};
        if (::sigaction(s, nullptr, &now) == 0 && now.sa_handler != SIG_IGN) sigaddset(&held_, s);
    }
    ::sigprocmask(SIG_BLOCK, &held_, &was_);
}

TerminatingSignalsHeld::~TerminatingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &was_, nullptr); }

int TerminatingSignalsHeld::Arrived() const {
    sigset_t pending;
    if (::sigpending(&pending) != 0) return 0;
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        if (sigismember(&held_, s) == 1 && sigismember(&pending, s) == 1) return s;
    return 0;
}
#endif

int SignalWakeFd() { return wakePipe[0]; }

void DrainSignalWake() {
    if (wakePipe[0] < 0) return;
    char buf[64];
    while (::read(wakePipe[0], buf, sizeof buf) > 0) {}
}

void WakeWaits() { Wake(); }

unsigned SignalCount() { return signalCount.load(); }

void NoteInterruptSignal() { OnInterrupt(SIGINT); }

void ClearInterruptNote() {
    interruptNoted = false;
    DrainSignalWake();
}

}  // namespace text
