#include "tests/support/memory_screen.h"

#include <utility>

namespace support {

bool MemoryScreen::Open() {
    ++log_->opens;
    return !log_->failOpen;
}

bool MemoryScreen::OpenBesideText() {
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
    if (log_->keepFrames) {
        log_->frames.push_back(frame);
        log_->texts.emplace_back(texts.begin(), texts.end());
        log_->lines.emplace_back(lines.begin(), lines.end());
        log_->readouts.push_back(readout_);
        log_->colours.push_back(colours_);
    }
    if (log_->onPresent) log_->onPresent();
}

void MemoryScreen::Close() { ++log_->closes; }

std::shared_ptr<MemoryScreenLog> InstallMemoryScreen() {
    auto log = std::make_shared<MemoryScreenLog>();
    graph::ResetDetection();
    graph::SetProbes({[log](text::Keyboard&) -> std::unique_ptr<graph::Device> {
        ++log->probes;
        return std::make_unique<MemoryScreen>(log);
    }});
    return log;
}

std::shared_ptr<MemoryScreenLog> InstallNoScreen() {
    auto log = std::make_shared<MemoryScreenLog>();
    graph::ResetDetection();
    graph::SetProbes({[log](text::Keyboard&) -> std::unique_ptr<graph::Device> {
        ++log->probes;
        return nullptr;
    }});
    return log;
}

}  // namespace support
