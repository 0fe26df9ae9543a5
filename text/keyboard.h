// The keyboard buffer that every input device fills, and the blocking wait for
// a key across all of them. One thread: devices are pumped only from here.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "text/registration.h"
#include "text/signals.h"

namespace text {

class Keyboard;

// A source of keys: the terminal, a pipe, a window, a test script.
class KeySource {
public:
    enum class Pump { Ok, End, Failed };
    virtual ~KeySource() = default;
    // A descriptor that becomes readable when the source has input, or -1 for a
    // source that has to be pumped (it then offers WaitReady).
    virtual int Fd() const { return -1; }
    // For a source without a descriptor: wait at most timeoutMs for input
    // (without a limit when timeoutMs is negative).
    virtual void WaitReady(int timeoutMs) { (void)timeoutMs; }
    // True when WaitReady returns for every input the program can get (no
    // signal can reach it meanwhile, it has no other device): such a source,
    // alone, is waited on without a limit rather than in short slices.
    virtual bool WaitSeesAllInput() const { return false; }
    // Moves the input that is ready into the keyboard without blocking.
    virtual Pump Move(Keyboard& keyboard) = 0;
    // The source that decides the end of input: only its end or failure ends a read.
    virtual bool Primary() const { return false; }
};

class Keyboard {
public:
    struct alignas(4) Key {  // four bytes: moved as one word, counted without a division
        std::uint8_t code;
        bool typed;             // from an interactive device: counts as a key waiting ahead
        bool extended = false;  // one half of an extended key (0, then the scan code)
    };
    enum class Wait { Ok, End, Failed };

    // Ctrl-C (character 3) as typed into a device; extended keys as 0 and the scan code.
    static constexpr std::uint8_t CtrlC = 3;
    // The Escape key: on a graphics screen, the way back to the menu.
    static constexpr std::uint8_t Escape = 27;

    // A typed Ctrl-C is a break at once (keys queued before it are thrown away);
    // an untyped one (a pipe, a file) is a key, a break only when it is read.
    void Push(std::uint8_t code, bool typed) {
        if (typed && code == CtrlC) breakRequested_ = true;
        Append({code, typed, false});
    }
    void PushExtended(std::uint8_t scanCode, bool typed) {
        Append({0, typed, true});
        Append({scanCode, typed, true});
    }
    bool Empty() const { return head_ == keys_.size(); }
    // The key `ahead` places behind the front (0: the front), or none.
    const Key* Peek(std::size_t ahead = 0) const {
        return head_ + ahead < keys_.size() ? &keys_[head_ + ahead] : nullptr;
    }
    // True when the key at the front was typed ahead on an interactive device.
    bool KeyWaiting() const { return !Empty() && keys_[head_].typed; }
    // The key at the front; only when not Empty().
    Key Take() {
        const Key k = keys_[head_++];
        if (head_ == keys_.size()) Clear();
        return k;
    }
    void Clear() {
        keys_.clear();
        head_ = 0;
    }

    // Untyped keys in bulk, for pipes and files: PushPlain(b, n) is Push(b[k],
    // false) for each byte; TakePlainRun appends to `line` the codes of the
    // untyped keys at the front up to (not with) the first carriage return,
    // Ctrl-C, typed or extended key, and returns how many it took: the same as
    // Take() one key at a time while the key at the front is such a key.
    // Keyboard.BulkOperationsEqualKeysOneByOne checks both against the plain forms.
    void PushPlain(const unsigned char* bytes, std::size_t size) {
        Append({0, false, false});  // makes room as one key would, then the run in place
        keys_.pop_back();
        for (std::size_t k = 0; k < size; ++k) keys_.push_back({bytes[k], false, false});
    }
    std::size_t TakePlainRun(std::string& line) {
        std::size_t end = head_;
        while (end < keys_.size() && !keys_[end].typed && !keys_[end].extended && keys_[end].code != '\r' &&
               keys_[end].code != CtrlC)
            ++end;
        const std::size_t taken = end - head_;
        for (std::size_t k = head_; k < end; ++k) line.push_back(static_cast<char>(keys_[k].code));
        head_ = end;
        if (head_ == keys_.size()) Clear();
        return taken;
    }
    std::size_t Size() const { return keys_.size() - head_; }

    // A break (Ctrl-C or Ctrl-Break, a closed window, SIGINT) is pending; a
    // flag, so that asking costs the same however many keys are queued. Clear()
    // keeps it.
    void RequestBreak() { breakRequested_ = true; }
    bool BreakRequested() const { return breakRequested_ || InterruptNoted(); }

    // The source is pumped from now until the registration goes away.
    Registration AddSource(KeySource* source);
    // Pumps every source once without waiting. A terminating signal that has
    // arrived ends the process here (and in WaitForKey); a stop or continue of
    // the job is acted on here.
    Wait Poll();
    // Blocks until at least one key is in the buffer or a break is pending. A
    // signal wakes the wait whenever it arrives (the wake-up pipe is polled too).
    Wait WaitForKey();

    // Called each time the program is about to block for a key (frames are
    // presented there), until the registration goes away.
    Registration AddWaitHook(std::function<void()> hook);

    // The time keys are taken at, by which the program tells a key held down
    // (its repeats) from one typed again: the steady clock's, or for tests
    // the time they last set, as their keys arrive.
    using Clock = std::chrono::steady_clock;
    Clock::time_point Now() const { return setTime_ ? *setTime_ : Clock::now(); }
    void SetTime(Clock::time_point time) { setTime_ = time; }

    // For tests and the fuzzer, which run many sessions in one process (the
    // program runs one): forgets keys, sources, hooks, breaks and a time set.
    void Reset();

private:
    // A queue in a vector: keys are taken from head_ on; the taken ones are
    // dropped when the queue runs dry, or once they are the larger part.
    [[gnu::always_inline]] void Append(const Key& k) {
        if (head_ > 4096 && head_ * 2 > keys_.size()) [[unlikely]]
            Compact();
        keys_.push_back(k);
    }
    void Compact();
    std::vector<Key> keys_;
    std::size_t head_ = 0;
    std::vector<KeySource*> sources_;
    std::vector<std::pair<int, std::function<void()>>> hooks_;
    int nextHook_ = 1;
    bool breakRequested_ = false;
    std::optional<Clock::time_point> setTime_;
};

Keyboard& TheKeyboard();

}  // namespace text
