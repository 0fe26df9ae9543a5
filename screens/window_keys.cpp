#include "screens/window_keys.h"

namespace screens::window_keys {

namespace {

// A press this close after a release of the same key (in the server's
// milliseconds) is the second half of a repeat.
constexpr unsigned long RepeatPair = 2;

}  // namespace

void HeldKeys::Focused(const KeyVector& down) {
    Forget();
    for (std::size_t code = 0; code < held_.size(); ++code)
        if (down[code / 8] & (1U << (code % 8))) held_.set(code);
}

void HeldKeys::Forget() {
    held_.reset();
    released_.reset();
}

bool HeldKeys::Press(unsigned code, unsigned long time) {
    if (code >= held_.size() || !held_[code]) return true;
    const bool anew = released_[code] && time - releaseTime_[code] >= RepeatPair;
    released_.reset(code);
    if (anew) held_.reset(code);
    return anew;
}

void HeldKeys::Release(unsigned code, unsigned long time) {
    if (code >= held_.size() || !held_[code]) return;
    released_.set(code);
    releaseTime_[code] = time;
}

}  // namespace screens::window_keys
