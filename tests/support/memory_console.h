// An in-memory console for tests and benchmarks: scripted keys in, every
// write recorded, and the program's end caught as an exception.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "text/console.h"
#include "text/keyboard.h"

namespace support {

// What the program wrote, as text with its line ends and bells.
struct Transcript {
    std::string text;
    int clears = 0;
    int colourResets = 0;
    std::size_t lastClear = 0;  // offset in text of the last clear
    // Writes fail from this many writes on (negative: never).
    int failAfterWrites = -1;
    int writes = 0;
    std::string SinceLastClear() const { return text.substr(lastClear); }
};

class MemoryOutput final : public text::Output {
public:
    explicit MemoryOutput(std::shared_ptr<Transcript> t) : t_(std::move(t)) {}
    bool Write(std::string_view text) override;
    bool ClearScreen() override;
    bool SetBackground(int) override { return Count(); }
    bool ResetColours() override {
        ++t_->colourResets;
        return Count();
    }

private:
    bool Count();
    std::shared_ptr<Transcript> t_;
};

// Keys in batches: each batch arrives when the program waits for a key with
// the keyboard buffer empty, as if the user typed it then. Keys of a batch
// beyond the line the program reads are keys typed ahead.
class ScriptedKeys final : public text::KeySource {
public:
    // typed: keys of an interactive keyboard (echoed, and waiting ahead).
    explicit ScriptedKeys(bool typed = true) : typed_(typed) {}
    ScriptedKeys& Batch(const std::string& keys);
    // Adds an extended key (0 and the scan code) to the last batch.
    ScriptedKeys& Extended(std::uint8_t scan);
    // Adds a character to the last batch, after the keys there.
    ScriptedKeys& Character(char c);
    // Runs `fn` when the last batch arrives, before its keys are read.
    ScriptedKeys& OnArrival(std::function<void()> fn);
    // The last batch arrives `since` after the start of the keyboard's clock:
    // the keyboard's time from then on (text::Keyboard::Now), until a batch
    // arrives at another.
    ScriptedKeys& At(std::chrono::milliseconds since);
    // Failure instead of the end when the batches run out.
    ScriptedKeys& FailAtEnd() {
        failAtEnd_ = true;
        return *this;
    }
    std::size_t BatchesLeft() const { return batches_.size() - next_; }
    int Waits() const { return waits_; }

    bool Primary() const override { return true; }
    void WaitReady(int) override;
    Pump Move(text::Keyboard& kb) override;

private:
    struct Entry {
        std::uint8_t code;
        bool extended;  // an extended key's scan code (its 0 comes with it)
    };
    std::vector<std::vector<Entry>> batches_;
    std::vector<std::function<void()>> arrivals_;                  // per batch, may be empty
    std::vector<std::optional<std::chrono::milliseconds>> times_;  // per batch, may be none
    std::optional<std::chrono::milliseconds> arrivedAt_;           // of the batch arrived, not moved yet
    std::vector<Entry> arrived_;
    std::size_t next_ = 0;
    bool typed_;
    bool failAtEnd_ = false;
    int waits_ = 0;
};

// Adds the key of that name to the last batch: "Left", "Right", "Up", "Down",
// "PageUp", "PageDown", "Home", "End", "Tab", "ShiftTab", or a character by
// itself ("R", "n", "+"); false, and nothing added, for any other name.
bool AddKeyNamed(ScriptedKeys& keys, const std::string& name);

struct ProgramEnded {
    int status;
};

// Installs the devices and an exit hook that throws ProgramEnded; Reset()
// takes them away again. One at a time.
class MemoryConsole {
public:
    explicit MemoryConsole(bool typed = true);
    ~MemoryConsole();
    ScriptedKeys& Keys() { return *keys_; }
    Transcript& Out() { return *transcript_; }
    // Runs fn until the program ends; the exit status, or -1 when fn returned.
    template <typename Fn>
    int Run(Fn fn) {
        try {
            fn();
        } catch (const ProgramEnded& e) {
            return e.status;
        }
        return -1;
    }

private:
    std::shared_ptr<Transcript> transcript_;
    std::unique_ptr<ScriptedKeys> keys_;
};

// The menu exactly as the program writes it.
std::string MenuText();

}  // namespace support
