// The keyboard buffer that every input device fills, and the blocking wait for
// a key across all of them. One thread: devices are pumped only from here.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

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
    };
    enum class Wait { Ok, End, Failed };

    // Ctrl-C (character 3) as typed into a device; extended keys as 0 and the scan code.
    static constexpr std::uint8_t CtrlC = 3;

    void Push(std::uint8_t code, bool typed);
    void PushExtended(std::uint8_t scanCode, bool typed);
    bool Empty() const { return keys_.empty(); }
    // True when the key at the front was typed ahead on an interactive device.
    bool KeyWaiting() const { return !keys_.empty() && keys_.front().typed; }
    Key Take();
    void Clear() { keys_.clear(); }
    std::size_t Size() const { return keys_.size(); }

    // A break (Ctrl-C or Ctrl-Break, a closed window) is pending.
    void RequestBreak() { breakRequested_ = true; }
    bool BreakRequested() const;

    void AddSource(KeySource* source);
    void RemoveSource(KeySource* source);
    // Pumps every source once without waiting.
    Wait Poll();
    // Blocks until at least one key is in the buffer or a break is pending.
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

// Set by the SIGINT handler; polled as a break.
void NoteInterruptSignal();

}  // namespace platform
