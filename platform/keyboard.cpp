/*
 * Gathers key codes from registered sources into one queue and blocks until a key or a break
 * request is there. Sources push codes while Poll pumps them, and Take removes the oldest.
 * WaitForKey pumps first, then runs the wait hooks once, and then sleeps on the sources'
 * descriptors or in short slices on a source without one. An interrupt signal sets a flag shared
 * by the whole process, which ends the wait like a key.
 */
#include "platform/keyboard.h"

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>

namespace platform {
namespace {
volatile std::sig_atomic_t interruptSignal = 0;
// While a source without a descriptor (a window) is active, descriptors are
// polled between short waits on that source.
constexpr int PumpSliceMs = 10;
}  // namespace

void NoteInterruptSignal() { interruptSignal = 1; }

Keyboard& TheKeyboard() {
    static Keyboard keyboard;
    return keyboard;
}

void Keyboard::Push(std::uint8_t code, bool typed) { keys_.push_back({code, typed}); }

// Queues two entries, a zero and then the scan code, so a reader that takes a zero must take the
// next entry too.
void Keyboard::PushExtended(std::uint8_t scanCode, bool typed) {
    keys_.push_back({0, typed});
    keys_.push_back({scanCode, typed});
}

Keyboard::Key Keyboard::Take() {
    // The queue must not be empty.
    Key k = keys_.front();
    keys_.pop_front();
    return k;
}

bool Keyboard::BreakRequested() const {
    if (interruptSignal) return true;
    if (breakRequested_) return true;
    // A Ctrl-C counts anywhere in the queue, even behind unread keys, and stays there until taken.
    return std::any_of(keys_.begin(), keys_.end(), [](const Key& k) { return k.code == CtrlC; });
}

void Keyboard::AddSource(KeySource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void Keyboard::RemoveSource(KeySource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

Keyboard::Wait Keyboard::Poll() {
    Wait result = Wait::Ok;
    // Copy: a source may remove itself while it is pumped.
    const std::vector<KeySource*> sources = sources_;
    for (KeySource* s : sources) {
        const KeySource::Pump p = s->Move(*this);
        // Only a primary source can end or fail the wait, and the first such outcome is kept while
        // the remaining sources are still pumped.
        if (s->Primary() && p != KeySource::Pump::Ok && result == Wait::Ok)
            result = p == KeySource::Pump::End ? Wait::End : Wait::Failed;
    }
    return result;
}

int Keyboard::AddWaitHook(std::function<void()> hook) {
    hooks_.emplace_back(nextHook_, std::move(hook));
    return nextHook_++;
}

void Keyboard::RemoveWaitHook(int handle) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [&](const auto& h) { return h.first == handle; }),
                 hooks_.end());
}

Keyboard::Wait Keyboard::WaitForKey() {
    bool hooksRun = false;
    for (;;) {
        const Wait polled = Poll();
        // Tested before the outcome of the poll, so keys that arrive together with the end of a
        // source are still delivered.
        if (!keys_.empty() || BreakRequested()) return Wait::Ok;
        if (polled != Wait::Ok) return polled;
        if (!hooksRun) {
            // A copy, so that a hook may add or remove hooks while they run.
            const auto hooks = hooks_;
            for (const auto& h : hooks) h.second();
            hooksRun = true;
            continue;  // a hook may have pumped events
        }
        std::vector<pollfd> fds;
        KeySource* pumped = nullptr;
        for (KeySource* s : sources_) {
            if (s->Fd() >= 0) fds.push_back({s->Fd(), POLLIN, 0});
            else if (!pumped) pumped = s;
        }
        if (pumped) {
            if (!fds.empty()) {
                // A ready descriptor is pumped at once, without first spending a slice on the
                // other source.
                if (::poll(fds.data(), fds.size(), 0) > 0) continue;
            }
            pumped->WaitReady(PumpSliceMs);
        } else if (!fds.empty()) {
            const int r = ::poll(fds.data(), fds.size(), -1);
            // A signal that interrupts the poll is no failure: the loop goes round and
            // BreakRequested sees the flag.
            if (r < 0 && errno != EINTR) return Wait::Failed;
        } else {
            return Wait::End;  // nothing could ever deliver a key
        }
    }
}

void Keyboard::Reset() {
    keys_.clear();
    sources_.clear();
    // The handle counter runs on, so a handle from before the reset cannot match a later hook.
    hooks_.clear();
    breakRequested_ = false;
    interruptSignal = 0;
}

}  // namespace platform
