// The replay: how a change of the values takes effect on a graphics screen.
// A demonstration's steps compute its screens in order, each from what the
// ones before it left, so the screen on view is computed anew by running the
// steps again from the start at the new values. The change ends the run on
// view: its reads end (text::EndReads), its remaining pauses pass and it runs
// to its end unseen. Then the steps run again, their pauses before that screen
// passing too (nothing is waited for, so nothing is shown), and at that
// screen's pause the replay hands over: reads end as they did before the
// change, and the pause waits again.
#pragma once

#include <functional>

#include "text/console.h"

class Replay {
public:
    // Runs the steps (`run`: once, from the start) and again after every run
    // that a change ended.
    void Run(const std::function<void()>& run);
    // The values changed at the pause of `screen`: this run ends, and Run
    // runs the steps again up to that screen.
    void ChangedAt(int screen);
    // At the pause of `screen`, before it waits: where that is the screen the
    // values changed at, reached again, its pause waits again.
    void AtPause(int screen);

private:
    int changedAt_ = 0;  // the screen at whose pause the values changed in this run, or 0
    int to_ = 0;         // the screen the steps run again up to, or 0
    // How reads ended before the change ended them.
    text::ReadEnd before_ = text::ReadEnd::AtLineEnd;
};
