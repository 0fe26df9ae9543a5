/*
 * Stands in for the console's devices, feeding scripted keys to the program and recording its
 * output in a Transcript. A script is built batch by batch; WaitReady then takes the next batch as
 * arrived, and Move passes its keys to the keyboard. MemoryConsole installs both devices with an
 * exit hook whose exception Run turns into a status, and its destructor removes them.
 */
#include "tests/support/memory_console.h"

#include "text/process.h"
#include "text/scan_codes.h"

namespace support {

// Counts attempts, failed ones included, and clears and colour changes as well as text. With
// failAfterWrites at 2, the first two succeed and the third and later ones fail.
bool MemoryOutput::Count() {
    ++t_->writes;
    return t_->failAfterWrites < 0 || t_->writes <= t_->failAfterWrites;
}

bool MemoryOutput::Write(std::string_view text) {
    if (!Count()) return false;
    t_->text.append(text);
    return true;
}

bool MemoryOutput::ClearScreen() {
    if (!Count()) return false;
    ++t_->clears;
    t_->lastClear = t_->text.size();
    return true;
}

ScriptedKeys& ScriptedKeys::Batch(const std::string& keys) {
    // The three vectors grow together, so that one index finds a batch's keys, callback and time.
    auto& b = batches_.emplace_back();
    for (char c : keys) b.push_back({static_cast<std::uint8_t>(c), false});
    arrivals_.emplace_back();
    times_.emplace_back();
    return *this;
}

ScriptedKeys& ScriptedKeys::At(std::chrono::milliseconds since) {
    // Without a batch there is no last element to change, so an empty one is started first.
    if (batches_.empty()) Batch("");
    times_.back() = since;
    return *this;
}

ScriptedKeys& ScriptedKeys::OnArrival(std::function<void()> fn) {
    if (batches_.empty()) Batch("");
    arrivals_.back() = std::move(fn);
    return *this;
}

ScriptedKeys& ScriptedKeys::Extended(std::uint8_t scan) {
    if (batches_.empty()) Batch("");
    batches_.back().push_back({scan, true});
    return *this;
}

ScriptedKeys& ScriptedKeys::Character(char c) {
    if (batches_.empty()) Batch("");
    batches_.back().push_back({static_cast<std::uint8_t>(c), false});
    return *this;
}

bool AddKeyNamed(ScriptedKeys& keys, const std::string& name) {
    using text::ExtendedKey;
    static const std::pair<const char*, ExtendedKey> named[] = {
        {"Left", ExtendedKey::Left}, {"Right", ExtendedKey::Right},   {"Up", ExtendedKey::Up},
        {"Down", ExtendedKey::Down}, {"PageUp", ExtendedKey::PageUp}, {"PageDown", ExtendedKey::PageDown},
        {"Home", ExtendedKey::Home}, {"End", ExtendedKey::End},       {"ShiftTab", ExtendedKey::ShiftTab},
    };
    for (const auto& [n, key] : named)
        if (name == n) {
            keys.Extended(text::ScanCode(key));
            return true;
        }
    // Tab is an ordinary character, unlike ShiftTab, which goes in as an extended key. An empty
    // name falls through to false.
    if (name == "Tab") keys.Character('\t');
    else if (name.size() == 1) keys.Character(name[0]);
    else return false;
    return true;
}

void ScriptedKeys::WaitReady(int) {
    ++waits_;
    if (next_ < batches_.size()) {
        // The index moves on before the callback runs, so BatchesLeft no longer counts this batch
        // there. Its keys are in arrived_ but have not reached the keyboard.
        const std::size_t k = next_++;
        arrived_.insert(arrived_.end(), batches_[k].begin(), batches_[k].end());
        if (times_[k]) arrivedAt_ = times_[k];
        if (arrivals_[k]) arrivals_[k]();
    }
}

text::KeySource::Pump ScriptedKeys::Move(text::Keyboard& kb) {
    // The time is set before the keys are pushed, so they arrive under the new time. A batch
    // without a time leaves the clock alone.
    if (arrivedAt_) kb.SetTime(text::Keyboard::Clock::time_point(*arrivedAt_));
    arrivedAt_.reset();
    for (const Entry& e : arrived_) {
        if (e.extended) kb.PushExtended(e.code, typed_);
        else kb.Push(e.code, typed_);
    }
    arrived_.clear();
    // The end is reported by the same call that delivers the last batch, after its keys are
    // pushed.
    if (next_ >= batches_.size()) return failAtEnd_ ? Pump::Failed : Pump::End;
    return Pump::Ok;
}

MemoryConsole::MemoryConsole(bool typed)
    : transcript_(std::make_shared<Transcript>()), keys_(std::make_unique<ScriptedKeys>(typed)) {
    text::TheKeyboard().Reset();
    // The output is handed over, but the keys stay owned by this object and are lent as a plain
    // pointer.
    text::UseDevices(std::make_unique<MemoryOutput>(transcript_), keys_.get());
    text::SetExitHook([](int status) { throw ProgramEnded{status}; });
}

MemoryConsole::~MemoryConsole() {
    // The destructor's body runs before keys_ is destroyed, so the devices are taken away while
    // the lent pointer is still valid.
    text::Reset();
    text::TheKeyboard().Reset();
    text::SetExitHook(nullptr);
}

std::string MenuText() {
    return "0.  Quit\n"
           "1.  Sampling Theorem\n"
           "2.  2-D Sampling Theorem Demo 1\n"
           "3.  2-D Sampling Theorem Demo 2\n"
           "4.  Phase Contrast\n"
           "5.  Amplitude Filter\n"
           "\n"
           "Option:  ";
}

}  // namespace support
