/*
 * Records each call on a screen device in a shared log, which outlives the device and can be read
 * by the test. Captions, readouts and colours are held as they come and written to the log at the
 * next Present.
 */
#include "tests/support/memory_screen.h"

#include <utility>
#include <vector>

#include "text/keyboard.h"

namespace support {

bool MemoryScreen::Open() {
    ++log_->opens;
    return !log_->failOpen;
}

bool MemoryScreen::OpenBesideText() {
    // A refusal here is not counted as an opening, whereas a failure through failOpen is.
    if (!log_->besideText) return false;
    ++log_->opens;
    ++log_->besideOpens;
    return !log_->failOpen;
}

void MemoryScreen::Present(const graph::Frame& frame, std::span<const graph::Text> texts,
                           std::span<const graph::Line> lines) {
    ++log_->presents;
    log_->captions.push_back(caption_);
    log_->infos.push_back(info_);
    // With keepFrames off, only the captions and screen infos grow, which spares a long run the
    // frame copies.
    if (log_->keepFrames) {
        log_->frames.push_back(frame);
        log_->texts.emplace_back(texts.begin(), texts.end());
        log_->lines.emplace_back(lines.begin(), lines.end());
        log_->readouts.push_back(readout_);
        log_->colours.push_back(colours_);
    }
    // Called last, so the callback finds this Present already in the log.
    if (log_->onPresent) log_->onPresent();
}

void MemoryScreen::Close() {
    ++log_->closes;
    if (log_->onClose) log_->onClose();
}

namespace {

// The session's one probe: a memory device, or nothing, counted.
std::vector<graph::Probe> ProbesFor(const std::shared_ptr<MemoryScreenLog>& log, Found found) {
    return {[log, found](text::Keyboard&) -> std::unique_ptr<graph::Device> {
        ++log->probes;
        if (found == Found::Nothing) return nullptr;
        return std::make_unique<MemoryScreen>(log);
    }};
}

}  // namespace

// Members are initialised in the order they are declared: the log must precede the session whose
// probe captures it, and drawing_ comes last because it binds the session and canvas.
MemoryScreenSession::MemoryScreenSession(Found found)
    : log(std::make_shared<MemoryScreenLog>()),
      session(text::TheKeyboard(), ProbesFor(log, found)),
      drawing_(session, canvas) {}

}  // namespace support
