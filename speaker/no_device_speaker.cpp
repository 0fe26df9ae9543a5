// The speaker of a build without the devices (a build for another machine, the
// web page until it plays sound itself): there is never a device to hear.
#include <memory>
#include <optional>
#include <string>

#include "speaker/speaker.h"

namespace speaker {
namespace {

class NoDeviceSpeaker final : public Speaker {
public:
    bool Ready() override { return false; }
    Played Play(const sound::Pcm&) override { return {false, NoSoundDevice, Unheard()}; }
    void Stop() override {}
    bool Playing() override { return false; }
    std::optional<DeviceFormat> Format() const override { return std::nullopt; }
    std::string Unheard() const override { return "this build plays no sound"; }
};

}  // namespace

std::unique_ptr<Speaker> NewSpeaker() { return std::make_unique<NoDeviceSpeaker>(); }

}  // namespace speaker
