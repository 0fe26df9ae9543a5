// The command line: --help and --version answer and end; the program itself
// takes no arguments.
#pragma once

#include <optional>

namespace app {

// The status to end with when the arguments were handled here (help, version,
// a refused argument); nothing when there are none and the menu should start.
std::optional<int> HandleArguments(int argc, char** argv);

}  // namespace app
