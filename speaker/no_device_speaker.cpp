// The speaker without a device: nothing is ever heard, and the caption says so.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "speaker/speaker.h"

namespace speaker {
namespace {

class Silent final : public Speaker {
public:
    explicit Silent(std::string reason) : reason_(std::move(reason)) {}
    bool Ready() override { return false; }
    Played Play(const sound::Pcm&) override { return {false, NoSoundDevice, reason_}; }
    void Stop() override {}
    bool Playing() override { return false; }
    std::optional<DeviceFormat> Format() const override { return std::nullopt; }
    std::string Unheard() const override { return reason_; }

private:
    std::string reason_;
};

}  // namespace

std::unique_ptr<Speaker> NoDeviceSpeaker(std::string reason) { return std::make_unique<Silent>(std::move(reason)); }

}  // namespace speaker
