// The graphics screen in a web page: a 640 x 480 canvas that takes the
// terminal's place while the screen is open. Built for WebAssembly only.
#pragma once

#include "graph/screen.h"

namespace screens {

graph::Probe PageScreenProbe();

}  // namespace screens
