#include "text/job_control.h"

#include <csignal>
#include <utility>
#include <vector>

#include "text/signals.h"

namespace text {

std::atomic<bool> job_notes::stop{false};
std::atomic<bool> job_notes::continued{false};

namespace {

struct Entry {
    int handle;
    std::function<void()> giveBack;
    std::function<void(bool)> takeAgain;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> list;
    return list;
}
int nextHandle = 1;
bool handling = false;
int holds = 0;
sigset_t heldMask;  // the signal mask before the first hold

void OnStop(int) {
    job_notes::stop = true;
    WakeWaits();
}

void OnContinue(int) {
    job_notes::continued = true;
    WakeWaits();
}

void SetStopHandler(void (*handler)(int)) {
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sigaddset(&sa.sa_mask, SIGCONT);
    sa.sa_flags = 0;  // no restart: a blocked call returns to let the program look
    sa.sa_handler = handler;
    ::sigaction(SIGTSTP, &sa, nullptr);
}

// Stops the process as SIGTSTP does without a handler: the shell sees a job
// stopped by it. Returns once the process continues, or at once where the
// stop is refused (an orphaned process group).
void StopHere() {
    SetStopHandler(SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(SIGTSTP);
    SetStopHandler(OnStop);
}

void TakeAgain(bool gaveBack) {
    job_notes::continued = false;
    const auto list = Entries();  // a hook may remove itself
    for (const auto& e : list)
        if (e.takeAgain) e.takeAgain(gaveBack);
}

}  // namespace

void InstallJobControl() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction current {};
    if (::sigaction(SIGTSTP, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) SetStopHandler(OnStop);
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sigaddset(&sa.sa_mask, SIGTSTP);
    sa.sa_flags = 0;
    sa.sa_handler = OnContinue;
    ::sigaction(SIGCONT, &sa, nullptr);
}

Registration AddJobControl(std::function<void()> giveBack, std::function<void(bool)> takeAgain) {
    const int handle = nextHandle++;
    Entries().push_back({handle, std::move(giveBack), std::move(takeAgain)});
    return Registration([handle] { std::erase_if(Entries(), [&](const Entry& e) { return e.handle == handle; }); });
}

JobControlHold::JobControlHold() {
    if (holds++ > 0) return;
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTTOU);
    sigaddset(&set, SIGTTIN);
    ::sigprocmask(SIG_BLOCK, &set, &heldMask);
}

JobControlHold::~JobControlHold() {
    if (--holds > 0) return;
    ::sigprocmask(SIG_SETMASK, &heldMask, nullptr);
    if (JobControlNoted()) WakeWaits();  // a held write may have drained the wake-up
}

bool HandleJobControl(const std::function<void()>& first) {
    if (handling || holds > 0 || !JobControlNoted()) return false;
    handling = true;
    if (first) first();
    bool taken = false;
    // A stop noted while the terminal was being taken again is acted on as well.
    while (JobControlNoted()) {
        if (job_notes::stop.exchange(false)) {
            const auto list = Entries();
            for (auto it = list.rbegin(); it != list.rend(); ++it)
                if (it->giveBack) it->giveBack();
            // A stop noted while the terminal was given back is this same one.
            job_notes::stop = false;
            StopHere();
            TakeAgain(true);
        } else {
            TakeAgain(false);
        }
        taken = true;
    }
    handling = false;
    return taken;
}

}  // namespace text
