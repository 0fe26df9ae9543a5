#include "text/process.h"

#include <csignal>
#include <cstdlib>
#include <utility>
#include <vector>

#include "text/terminal_io.h"

namespace text {
namespace {

struct Entry {
    int handle;
    Cleanup fn;
};

std::vector<Entry>& Cleanups() {
    static std::vector<Entry> list;
    return list;
}
int nextHandle = 1;
std::function<void(int)>& Hook() {
    static std::function<void(int)> hook;
    return hook;
}

// Runs the clean-ups not run yet, each once, newest first.
void RunRemaining(bool fromSignal) {
    std::vector<Entry> list;
    list.swap(Cleanups());
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->fn) it->fn(fromSignal);
}

void RunRemainingAtExit() { RunRemaining(false); }

}  // namespace

Registration AddCleanup(Cleanup fn) {
    auto& list = Cleanups();
    // A library may end the process with exit() behind our back (Xlib does
    // when its display connection breaks): the clean-ups run then as well.
    // Registered after the list exists, so it runs before the list is destroyed.
    static const bool atExit = std::atexit(RunRemainingAtExit) == 0;
    (void)atExit;
    const int handle = nextHandle++;
    list.push_back({handle, std::move(fn)});
    return Registration([handle] { std::erase_if(Cleanups(), [&](const Entry& e) { return e.handle == handle; }); });
}

void ExitBySignal(int sig) {
    WaitForOutput(false);  // the clean-ups' last words wait for no stalled reader
    RunRemaining(true);
    ::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    std::_Exit(128 + sig);  // only if the signal's action does not end the process
}

namespace {
std::vector<std::pair<int, std::function<void()>>>& BeforeReport() {
    static std::vector<std::pair<int, std::function<void()>>> list;
    return list;
}
}  // namespace

Registration AddBeforeReport(std::function<void()> fn) {
    const int handle = nextHandle++;
    BeforeReport().emplace_back(handle, std::move(fn));
    return Registration([handle] { std::erase_if(BeforeReport(), [&](const auto& e) { return e.first == handle; }); });
}

void RunBeforeReport() {
    const auto list = BeforeReport();  // a hook may remove itself
    for (auto it = list.rbegin(); it != list.rend(); ++it) it->second();
}

void SetExitHook(std::function<void(int)> hook) { Hook() = std::move(hook); }

void Exit(int status) {
    RunRemaining(false);
    if (Hook()) Hook()(status);
    std::_Exit(status & 0xff);
}

}  // namespace text
