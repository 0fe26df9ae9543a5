// The keyboard buffer that every input device fills, and the blocking wait for
// a key across all of them. One thread: devices are pumped only from here.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/signals.h"

namespace platform {

class Keyboard;

// A source of keys: the terminal, a pipe, a window, a test script.
class KeySource {
public:
    enum class Pump { Ok, End, Failed };
    virtual ~KeySource() = default;
    // A descriptor that becomes readable when the source has input, or -1 for a
    // source that has to be pumped (it then offers WaitReady).
    virtual int Fd() const { return -1; }
    // For a source without a descriptor: wait at most timeoutMs for input.
    virtual void WaitReady(int timeoutMs) { (void)timeoutMs; }
    // Moves the input that is ready into the keyboard without blocking.
    virtual Pump Move(Keyboard& keyboard) = 0;
    // The source that decides the end of input: only its end or failure ends a read.
    virtual bool Primary() const { return false; }
};

class Keyboard {
public:
    struct Key {
        std::uint8_t code;
        bool typed;  // from an interactive device: counts as a key waiting ahead
        bool extended = false;  // one half of an extended key (0, then the scan code)
    };
    enum class Wait { Ok, End, Failed };

    // Ctrl-C (character 3) as typed into a device; extended keys as 0 and the scan code.
    static constexpr std::uint8_t CtrlC = 3;

    // A typed Ctrl-C is a break at once (keys queued before it are thrown away);
    // an untyped one (a pipe, a file) is a key, a break only when it is read.
    void Push(std::uint8_t code, bool typed);
    void PushExtended(std::uint8_t scanCode, bool typed);
    bool Empty() const { return keys_.empty(); }
    // True when the key at the front was typed ahead on an interactive device.
    bool KeyWaiting() const { return !keys_.empty() && keys_.front().typed; }
    Key Take();
    void Clear() { keys_.clear(); }
    std::size_t Size() const { return keys_.size(); }

    // A break (Ctrl-C or Ctrl-Break, a closed window, SIGINT) is pending; a
    // flag, so that asking costs the same however many keys are queued. Clear()
    // keeps it.
    void RequestBreak() { breakRequested_ = true; }
    bool BreakRequested() const { return breakRequested_ || InterruptNoted(); }

    void AddSource(KeySource* source);
    void RemoveSource(KeySource* source);
    // Pumps every source once without waiting. A terminating signal that has
    // arrived ends the process here (and in WaitForKey).
    Wait Poll();
    // Blocks until at least one key is in the buffer or a break is pending. A
    // signal wakes the wait whenever it arrives (the wake-up pipe is polled too).
    Wait WaitForKey();

    // Called each time the program is about to block for a key (frames are
    // presented there).
    int AddWaitHook(std::function<void()> hook);
    void RemoveWaitHook(int handle);

    void Reset();  // forgets keys, sources, hooks and breaks (tests)

private:
    std::deque<Key> keys_;
    std::vector<KeySource*> sources_;
    std::vector<std::pair<int, std::function<void()>>> hooks_;
    int nextHook_ = 1;
    bool breakRequested_ = false;
};

Keyboard& TheKeyboard();

}  // namespace platform
