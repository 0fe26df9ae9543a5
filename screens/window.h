// The graphics screen as a window on the desktop.
#pragma once

#include <optional>
#include <string>

#include "graph/screen.h"

namespace screens {

// A device when a display can be reached (X11 or Wayland, through SDL, which
// is loaded only now); nothing otherwise. Keys typed into the window go to the
// keyboard the probe is given.
graph::Probe WindowProbe();

// Where a display is named but the last window probe could make no window on
// it: the display's name (as the environment gives it) and why, in a few
// words; nothing when the probe made its window or no display is named.
struct NoWindow {
    std::string display;
    std::string reason;
};
std::optional<NoWindow> WindowFailure();

}  // namespace screens
