// Where no sound can be heard, the speaker says so and the program goes on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "sound/synthesis.h"
#include "speaker/speaker.h"

namespace {

// SDL asked for an audio driver that does not exist, until this goes.
class NoSuchAudioDriver {
public:
    NoSuchAudioDriver() {
        if (const char* was = std::getenv("SDL_AUDIODRIVER")) was_ = was;
        ::setenv("SDL_AUDIODRIVER", "nonexistent", 1);
    }
    ~NoSuchAudioDriver() {
        if (was_) ::setenv("SDL_AUDIODRIVER", was_->c_str(), 1);
        else ::unsetenv("SDL_AUDIODRIVER");
    }
    NoSuchAudioDriver(const NoSuchAudioDriver&) = delete;
    NoSuchAudioDriver& operator=(const NoSuchAudioDriver&) = delete;

private:
    std::optional<std::string> was_;
};

sound::Pcm ASecond() {
    sound::Table table{};
    for (int k = 0; k < sound::WindowPoints; ++k) table[static_cast<std::size_t>(k)] = k < 100 ? 0.5 : -0.5;
    return sound::Parts({.signal = table}).signal;
}

// The same in a build with the devices (SDL finds no such driver) and in one
// without them (there is never a device).
TEST(NoSoundDevice, PlaySaysSoAndReturns) {
    const NoSuchAudioDriver driver;
    const auto speaker = speaker::NewSpeaker();
    EXPECT_FALSE(speaker->Ready());
    const speaker::Played played = speaker->Play(ASecond());
    EXPECT_FALSE(played.heard);
    EXPECT_EQ(played.message, speaker::NoSoundDevice);
    EXPECT_FALSE(played.reason.empty());
    EXPECT_EQ(played.reason, speaker->Unheard());
    EXPECT_FALSE(speaker->Playing());
    EXPECT_FALSE(speaker->Format().has_value());
    speaker->Stop();
    EXPECT_FALSE(speaker->Playing());
    // Asked again, it answers the same without trying the device again.
    EXPECT_EQ(speaker->Play(ASecond()).message, speaker::NoSoundDevice);
}

}  // namespace
