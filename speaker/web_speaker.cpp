// The speaker of the web page: the samples handed to the page's script, which
// plays them through the browser's Web Audio (web/page/sound.js). The page
// plays them while the program goes on; it says whether they still play.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "speaker/speaker.h"

// The page's side (web/library.js).
extern "C" {
// Whether the page can play sound (the browser has Web Audio): 1 or 0.
int ft_page_sound_ready();
// Plays `count` 16-bit mono samples at `rate` a second in place of any sound
// playing, and returns at once: 1 where they are on their way to be heard, 0
// where the page cannot play them.
int ft_page_play_sound(const std::int16_t* samples, int count, int rate);
// Ends the sound at once; nothing where none plays.
void ft_page_stop_sound();
// Whether samples given to ft_page_play_sound are still to be played: 1 or 0.
int ft_page_sound_playing();
}

namespace speaker {
namespace {

constexpr const char* NoWebAudio = "this browser plays no sound";

class WebSpeaker final : public Speaker {
public:
    bool Ready() override {
        ready_ = ft_page_sound_ready() != 0;
        if (!ready_) unheard_ = NoWebAudio;
        return ready_;
    }
    Played Play(const sound::Pcm& pcm) override {
        if (Ready() && ft_page_play_sound(pcm.data(), static_cast<int>(pcm.size()), sound::Rate) != 0)
            return {true, "", ""};
        ready_ = false;
        unheard_ = NoWebAudio;
        return {false, NoSoundDevice, unheard_};
    }
    void Stop() override { ft_page_stop_sound(); }
    bool Playing() override { return ft_page_sound_playing() != 0; }
    // The page takes the samples as they are; the browser brings them to its
    // own rate.
    std::optional<DeviceFormat> Format() const override {
        if (!ready_) return std::nullopt;
        return DeviceFormat{sound::Rate, 1, true, "Web Audio"};
    }
    std::string Unheard() const override { return unheard_; }

private:
    bool ready_ = false;
    std::string unheard_;
};

}  // namespace

std::unique_ptr<Speaker> NewSpeaker() { return std::make_unique<WebSpeaker>(); }

}  // namespace speaker
