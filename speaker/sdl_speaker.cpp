// The speaker through SDL's audio: a device opened for the samples (16-bit
// mono at sound::Rate; SDL converts them where the sound card wants another
// format), fed from the samples Play was given by SDL's own thread while the
// program reads keys.
#include <SDL.h>
#include <dlfcn.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): pthread_sigmask is POSIX, not in <csignal>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "speaker/speaker.h"

namespace speaker {
namespace {

// SDL is loaded when sound is first wanted, not linked, as for the window: a
// machine without it still runs everything else, and says no sound is heard.
#define FT_SDL_AUDIO_FUNCTIONS(X) \
    X(SDL_CloseAudioDevice) \
    X(SDL_GetCurrentAudioDriver) \
    X(SDL_GetError) \
    X(SDL_InitSubSystem) \
    X(SDL_LockAudioDevice) \
    X(SDL_OpenAudioDevice) \
    X(SDL_PauseAudioDevice) \
    X(SDL_QuitSubSystem) \
    X(SDL_SetHint) \
    X(SDL_UnlockAudioDevice)

struct SdlAudioApi {
#define FT_SDL_POINTER(name) decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses): a name
    FT_SDL_AUDIO_FUNCTIONS(FT_SDL_POINTER)
#undef FT_SDL_POINTER
};

constexpr const char* SdlLibrary = "libSDL2-2.0.so.0";

// SDL's audio functions, or nullptr where the library cannot be loaded (and
// then `failure` says why).
const SdlAudioApi* LoadSdlAudio(std::string& failure) {
    static SdlAudioApi api;
    static std::string why;
    static const bool loaded = [] {
        void* library = ::dlopen(SdlLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            why = std::string("cannot load ") + SdlLibrary;
            return false;
        }
        bool all = true;
#define FT_SDL_RESOLVE(name) \
    api.name = reinterpret_cast<decltype(api.name)>(::dlsym(library, #name)); \
    all = all && api.name != nullptr;
        FT_SDL_AUDIO_FUNCTIONS(FT_SDL_RESOLVE)
#undef FT_SDL_RESOLVE
        if (!all) why = std::string(SdlLibrary) + " is too old";
        return all;
    }();
    failure = why;
    return loaded ? &api : nullptr;
}

// ALSA's library writes its complaints (no sound card, no configuration for
// one) on standard error, over whatever the terminal shows; SDL uses the
// library as it finds it. This handler says nothing: the failure still
// reaches SDL, and so the reason the speaker gives.
void SayNothing(const char*, int, const char*, int, const char*, ...) {}

void QuietenAlsa() {
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);  // kept loaded: SDL loads the same one
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) set(SayNothing);
}

// Every signal blocked in this thread while it lives: the threads SDL and the
// sound server's library start meanwhile keep that mask, so that the
// program's signals (Ctrl-C, job control, a terminal resized) never run their
// handlers there, and the main thread's holds on them (text/signals.h) stay
// whole.
class SignalsBlocked {
public:
    SignalsBlocked() {
        sigset_t all;
        ::sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, &was_);
    }
    ~SignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &was_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t was_{};
};

// The samples SDL's device takes at a time, about 23 ms of them: what may
// still be heard after Stop.
constexpr std::uint16_t DeviceBufferSamples = 1024;

// The samples to play and how far the device has taken them: Play and Stop
// change them, and SDL's thread reads them, under the device's lock.
//
// The device is fed by a callback of ours rather than SDL's queue of samples:
// SDL runs its queue's thread on a 64 KB stack, which the C library refuses to
// a program whose per-thread data is larger (this one's is: the pictures'
// frames kept per thread), and the device would not open.
struct Playback {
    sound::Pcm samples;
    std::size_t next = 0;
};

// SDL's thread asking for `bytes` more: the next samples, silence past them.
void Feed(void* playback, Uint8* stream, int bytes) {
    auto& p = *static_cast<Playback*>(playback);
    const std::size_t wanted = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
    const std::size_t given = std::min(wanted, p.samples.size() - p.next);
    if (given > 0) std::memcpy(stream, p.samples.data() + p.next, given * sizeof(std::int16_t));
    std::memset(stream + given * sizeof(std::int16_t), 0,
                static_cast<std::size_t>(bytes) - given * sizeof(std::int16_t));
    p.next += given;
}

class SdlSpeaker final : public Speaker {
public:
    SdlSpeaker() = default;
    SdlSpeaker(const SdlSpeaker&) = delete;
    SdlSpeaker& operator=(const SdlSpeaker&) = delete;
    ~SdlSpeaker() override {
        if (device_ != 0) sdl_->SDL_CloseAudioDevice(device_);
        if (started_) sdl_->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Ready() override {
        if (!tried_) {
            tried_ = true;
            Open();
        }
        return device_ != 0;
    }

    Played Play(const sound::Pcm& pcm) override {
        if (!Ready()) return {false, NoSoundDevice, unheard_};
        sound::Pcm samples = pcm;  // copied before the lock, the old ones freed after it
        sdl_->SDL_LockAudioDevice(device_);
        std::swap(playback_->samples, samples);
        playback_->next = 0;
        sdl_->SDL_UnlockAudioDevice(device_);
        sdl_->SDL_PauseAudioDevice(device_, 0);
        return {true, "", ""};
    }

    void Stop() override {
        if (device_ == 0) return;
        sdl_->SDL_PauseAudioDevice(device_, 1);
        sdl_->SDL_LockAudioDevice(device_);
        playback_->next = playback_->samples.size();
        sdl_->SDL_UnlockAudioDevice(device_);
    }

    bool Playing() override {
        if (device_ == 0) return false;
        sdl_->SDL_LockAudioDevice(device_);
        const bool playing = playback_->next < playback_->samples.size();
        sdl_->SDL_UnlockAudioDevice(device_);
        return playing;
    }

    std::optional<DeviceFormat> Format() const override { return format_; }

    std::string Unheard() const override { return unheard_; }

private:
    // SDL's audio started, its device opened for the samples; where either
    // fails, unheard_ says why and nothing is left started.
    void Open() {
        sdl_ = LoadSdlAudio(unheard_);
        if (!sdl_) return;
        QuietenAlsa();
        sdl_->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        const SignalsBlocked blocked;
        if (sdl_->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            unheard_ = sdl_->SDL_GetError();
            return;
        }
        started_ = true;
        SDL_AudioSpec wanted{};
        wanted.freq = sound::Rate;
        wanted.format = AUDIO_S16LSB;
        wanted.channels = 1;
        wanted.samples = DeviceBufferSamples;
        wanted.callback = Feed;
        wanted.userdata = playback_.get();
        SDL_AudioSpec obtained{};
        device_ = sdl_->SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (device_ == 0) {
            unheard_ = sdl_->SDL_GetError();
            sdl_->SDL_QuitSubSystem(SDL_INIT_AUDIO);
            started_ = false;
            return;
        }
        const char* driver = sdl_->SDL_GetCurrentAudioDriver();
        format_ = DeviceFormat{obtained.freq, obtained.channels, obtained.format == AUDIO_S16LSB, driver ? driver : ""};
    }

    const SdlAudioApi* sdl_ = nullptr;
    bool tried_ = false;
    bool started_ = false;  // SDL's audio subsystem, by this speaker
    SDL_AudioDeviceID device_ = 0;
    // Where SDL's thread finds it, for as long as the device is open.
    std::unique_ptr<Playback> playback_ = std::make_unique<Playback>();
    std::optional<DeviceFormat> format_;
    std::string unheard_;
};

}  // namespace

std::unique_ptr<Speaker> NewSpeaker() { return std::make_unique<SdlSpeaker>(); }

}  // namespace speaker
