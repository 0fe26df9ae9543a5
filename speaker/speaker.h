// The sound heard through the machine's sound device, without waiting for it:
// the program goes on reading keys while it plays.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "sound/synthesis.h"

namespace speaker {

// What a caption says where nothing can be heard.
constexpr const char* NoSoundDevice = "No sound device: nothing can be heard here";

// What Play did: the sound is on its way to be heard, or nothing is heard,
// with the caption's words for that (NoSoundDevice where there is no device)
// and the reason in a few words.
struct Played {
    bool heard = false;
    std::string message;
    std::string reason;
};

// The samples as the device takes them, once it is open, and SDL's driver
// that plays them.
struct DeviceFormat {
    int rate = 0;
    int channels = 0;
    bool signed16LittleEndian = false;
    std::string driver;
};

class Speaker {
public:
    virtual ~Speaker() = default;
    // Opens the sound device where it is not open yet (the first time only:
    // a device that could not be opened is not tried again); whether sound can
    // be heard. Play does this itself; called before, it takes the device's
    // opening out of the time to the first sound.
    virtual bool Ready() = 0;
    // Starts the samples (at sound::Rate) in place of any sound playing, and
    // returns at once.
    virtual Played Play(const sound::Pcm& pcm) = 0;
    // Ends the sound at once (what the device has already taken, a few
    // milliseconds, is still heard); nothing where none plays.
    virtual void Stop() = 0;
    // Whether samples given to Play are still to be played.
    virtual bool Playing() = 0;
    // Where the device is open, the format it was opened with.
    virtual std::optional<DeviceFormat> Format() const = 0;
    // Where no sound can be heard (after Ready or Play said so), why.
    virtual std::string Unheard() const = 0;
};

// A speaker of its own, the build's: SDL's audio (loaded only when it is first
// Ready) where the build has the devices, in a web page the page's Web Audio,
// else one that never has a device.
// SDL's driver is chosen when it is first Ready (SDL_AUDIODRIVER in the
// environment decides over SDL's own order); destroying it closes the device.
std::unique_ptr<Speaker> NewSpeaker();

// A speaker that never has a device: Play says NoSoundDevice, for `reason`.
std::unique_ptr<Speaker> NoDeviceSpeaker(std::string reason);

// The program's speaker from now on, in place of the one before (which is
// closed; none, for nullptr): the program chooses it at its start, as it
// chooses its screens.
void UseSpeaker(std::unique_ptr<Speaker> speaker);

// The program's speaker: the one given to UseSpeaker, or where none was given
// one that never has a device. Kept for the whole run.
Speaker& TheSpeaker();

}  // namespace speaker
