#include "tests/support/memory_screen.h"

#include <utility>

namespace support {

bool MemoryScreen::Open() {
    ++log_->opens;
    return !log_->failOpen;
}

void MemoryScreen::Present(const platform::screen::Frame& frame) {
    ++log_->presents;
    if (log_->keepFrames) {
        log_->frames.push_back(frame);
        log_->texts.push_back(platform::screen::Texts());
        log_->lines.push_back(platform::screen::Lines());
    }
}

void MemoryScreen::Close() { ++log_->closes; }

std::shared_ptr<MemoryScreenLog> InstallMemoryScreen() {
    auto log = std::make_shared<MemoryScreenLog>();
    platform::screen::ResetDetection();
    platform::screen::SetProbes({[log]() -> std::unique_ptr<platform::screen::Device> {
        ++log->probes;
        return std::make_unique<MemoryScreen>(log);
    }});
    return log;
}

std::shared_ptr<MemoryScreenLog> InstallNoScreen() {
    auto log = std::make_shared<MemoryScreenLog>();
    platform::screen::ResetDetection();
    platform::screen::SetProbes({[log]() -> std::unique_ptr<platform::screen::Device> {
        ++log->probes;
        return nullptr;
    }});
    return log;
}

}  // namespace support
