#include "demos/replay.h"

void Replay::Run(const std::function<void()>& run) {
    to_ = 0;
    for (;;) {
        changedAt_ = 0;
        run();
        if (changedAt_ == 0) break;  // the last screen left, or the way back to the menu
        // The values changed at the pause of screen changedAt_: the steps
        // again, their reads still ended up to that screen.
        to_ = changedAt_;
    }
    to_ = 0;
}

void Replay::ChangedAt(int screen) {
    changedAt_ = screen;
    if (!text::ReadsEnded()) before_ = text::EndReads(text::ReadEnd::Now);
}

void Replay::AtPause(int screen) {
    if (to_ == 0 || screen != to_) return;
    // The screen the values changed at, now computed anew: its pause waits.
    to_ = 0;
    text::EndReads(before_);
}
