// The graphics screen inside the terminal itself.
#pragma once

#include "graph/screen.h"

namespace screens {

// A device where standard input and output are a terminal of at least 40 x 12
// cells: an image in the kitty graphics protocol or in sixel where the
// terminal says it can show one, else coloured half-block text cells.
graph::Probe TerminalProbe();

}  // namespace screens
