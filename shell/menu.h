// The program's entry point and only loop.
#pragma once

// Shows the menu, runs the chosen demonstration and shows the menu again; the
// process ends inside it (option 0, a failed graphics opening or a fatal stop).
[[noreturn]] void MainMenu();
