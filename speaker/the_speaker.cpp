#include <memory>
#include <utility>

#include "speaker/speaker.h"

namespace speaker {
namespace {

Speaker*& Chosen() {
    // Never destroyed at the end: SDL's thread may still be playing while the
    // process ends.
    static Speaker* speaker = nullptr;
    return speaker;
}

}  // namespace

void UseSpeaker(std::unique_ptr<Speaker> speaker) {
    delete Chosen();
    Chosen() = speaker.release();
}

Speaker& TheSpeaker() {
    if (!Chosen()) Chosen() = NoDeviceSpeaker("no sound device was chosen").release();
    return *Chosen();
}

}  // namespace speaker
