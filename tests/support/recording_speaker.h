// A speaker that plays nothing and keeps what it was asked: for the tests of
// what starts and stops option 1's sound. Installed as the program's speaker
// (speaker::UseSpeaker) by a RecordingSpeakerInUse while it lives.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sound/synthesis.h"
#include "speaker/speaker.h"

namespace support {

// What the speaker was asked, in order.
struct SpeakerLog {
    std::vector<sound::Pcm> played;  // each Play's samples
    int stops = 0;
    bool playing = false;  // from a Play until the next Stop
};

class RecordingSpeaker final : public speaker::Speaker {
public:
    explicit RecordingSpeaker(std::shared_ptr<SpeakerLog> log) : log_(std::move(log)) {}
    bool Ready() override { return true; }
    speaker::Played Play(const sound::Pcm& pcm) override {
        log_->played.push_back(pcm);
        log_->playing = true;
        return {true, "", ""};
    }
    void Stop() override {
        ++log_->stops;
        log_->playing = false;
    }
    bool Playing() override { return log_->playing; }
    std::optional<speaker::DeviceFormat> Format() const override {
        return speaker::DeviceFormat{sound::Rate, 1, true, "recording"};
    }
    std::string Unheard() const override { return ""; }

private:
    std::shared_ptr<SpeakerLog> log_;
};

// A RecordingSpeaker as the program's speaker, and none again afterwards.
class RecordingSpeakerInUse {
public:
    RecordingSpeakerInUse() { speaker::UseSpeaker(std::make_unique<RecordingSpeaker>(log_)); }
    ~RecordingSpeakerInUse() { speaker::UseSpeaker(nullptr); }
    RecordingSpeakerInUse(const RecordingSpeakerInUse&) = delete;
    RecordingSpeakerInUse& operator=(const RecordingSpeakerInUse&) = delete;
    const SpeakerLog& Log() const { return *log_; }

private:
    std::shared_ptr<SpeakerLog> log_ = std::make_shared<SpeakerLog>();
};

}  // namespace support
