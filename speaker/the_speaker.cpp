#include "speaker/speaker.h"

namespace speaker {

Speaker& TheSpeaker() {
    // Never destroyed: SDL's thread may still be playing while the process ends.
    static Speaker* speaker = NewSpeaker().release();
    return *speaker;
}

}  // namespace speaker
