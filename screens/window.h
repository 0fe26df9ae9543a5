// The graphics screen as a window on the desktop.
#pragma once

#include "graph/screen.h"

namespace screens {

// A device when a display can be reached (X11 or Wayland, through SDL, which
// is loaded only now); nothing otherwise. Keys typed into the window go to the
// console's keyboard.
graph::Probe WindowProbe();

}  // namespace screens
