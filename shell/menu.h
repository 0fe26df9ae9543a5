// The program's entry point and only loop.
#pragma once

#include "graph/session.h"
#include "text/keyboard.h"

// Shows the menu, runs the chosen demonstration and shows the menu again; the
// process ends inside it (option 0, a failed graphics opening or a fatal
// stop). The graphics are shown on `screen`; `keyboard` is the console's, on
// whose clock the lesson tells a key held down.
[[noreturn]] void MainMenu(text::Keyboard& keyboard, graph::Session& screen);
