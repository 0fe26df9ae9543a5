// The speaker of a build without the devices (a build for another machine):
// there is never a device to hear.
#include <memory>

#include "speaker/speaker.h"

namespace speaker {

std::unique_ptr<Speaker> NewSpeaker() { return NoDeviceSpeaker("this build plays no sound"); }

}  // namespace speaker
