#include "text/keyboard.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "text/job_control.h"

namespace text {
namespace {
// While a source without a descriptor (a window) is active, descriptors are
// polled between short waits on that source; a signal is seen after at most
// one of them.
constexpr int PumpSliceMs = 10;

// One wait on the sources: a poll of their descriptors and the signals'
// wake-up pipe, then, for a source without one, a short wait on it (or one
// without a limit, when that source is the only one and sees all input: the
// page, which nothing but its keys can wake). End when nothing could ever
// deliver a key, Failed when the poll fails.
Keyboard::Wait WaitOnSources(const std::vector<KeySource*>& sources, std::vector<pollfd>& fds) {
    fds.clear();
    KeySource* pumped = nullptr;
    bool alone = true;  // no other source to look at between waits on `pumped`
    for (KeySource* s : sources) {
        if (s->Fd() >= 0) fds.push_back({s->Fd(), POLLIN, 0});
        else if (!pumped) pumped = s;
        else alone = false;
    }
    if (!pumped && fds.empty()) return Keyboard::Wait::End;
    alone = alone && fds.empty();
    const int wake = SignalWakeFd();
    if (wake >= 0) fds.push_back({wake, POLLIN, 0});
    const int r = ::poll(fds.data(), fds.size(), pumped ? 0 : -1);
    if (r < 0 && errno != EINTR) return Keyboard::Wait::Failed;
    if (wake >= 0 && (fds.back().revents & POLLIN)) DrainSignalWake();
    if (pumped && r == 0) pumped->WaitReady(alone && pumped->WaitSeesAllInput() ? -1 : PumpSliceMs);
    return Keyboard::Wait::Ok;
}

// Constant-initialised (no constructor runs), so it is there before anything
// that might use it, and asking for it costs nothing; where the library's
// vector cannot be built at compile time (libc++ 14, WebAssembly), an ordinary
// static that nothing uses before main.
#if __cpp_lib_constexpr_vector >= 201907L
constinit
#endif
    Keyboard theKeyboard;
}  // namespace

Keyboard& TheKeyboard() { return theKeyboard; }

void Keyboard::Compact() {
    keys_.erase(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
}

Registration Keyboard::AddSource(KeySource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
    return Registration([this, source] { std::erase(sources_, source); });
}

Keyboard::Wait Keyboard::Poll() {
    EndOnTerminatingSignal();
    if (JobControlNoted()) HandleJobControl();  // stopped and continued here, the terminal given back meanwhile
    Wait result = Wait::Ok;
    // Copy: a source may remove itself while it is pumped.
    const std::vector<KeySource*> sources = sources_;
    for (KeySource* s : sources) {
        const KeySource::Pump p = s->Move(*this);
        if (s->Primary() && p != KeySource::Pump::Ok && result == Wait::Ok)
            result = p == KeySource::Pump::End ? Wait::End : Wait::Failed;
    }
    return result;
}

Registration Keyboard::AddWaitHook(std::function<void()> hook) {
    const int handle = nextHook_++;
    hooks_.emplace_back(handle, std::move(hook));
    return Registration([this, handle] { std::erase_if(hooks_, [&](const auto& h) { return h.first == handle; }); });
}

Keyboard::Wait Keyboard::WaitForKey() {
    bool hooksRun = false;
    std::vector<pollfd> fds;
    for (;;) {
        // The notes are looked at after the wake-up pipe was last drained and
        // before the next poll: a signal arriving in between leaves a byte in
        // the pipe, and the poll returns at once.
        const Wait polled = Poll();
        if (!keys_.empty() || BreakRequested()) return Wait::Ok;
        if (polled != Wait::Ok) return polled;
        if (!hooksRun) {
            const auto hooks = hooks_;
            for (const auto& h : hooks) h.second();
            hooksRun = true;
            continue;  // a hook may have pumped events
        }
        const Wait waited = WaitOnSources(sources_, fds);
        if (waited != Wait::Ok) return waited;
    }
}

void Keyboard::Reset() {
    Clear();
    sources_.clear();
    hooks_.clear();
    breakRequested_ = false;
    setTime_.reset();
    ClearInterruptNote();
}

}  // namespace text
