// The command line: --help and --version answer and end; the program itself
// takes --palette NAME, the colours its graphics screens start in.
#pragma once

#include <optional>

namespace text {
class Keyboard;
}

namespace app {

// What the arguments choose for the run.
struct Choices {
    int palette = 0;  // an index into palettes::All
};

// The status to end with when the arguments were handled here (help, version,
// a refused argument, an export, whose lesson runs on `keyboard`); nothing
// when the menu should start, with `choices` as the arguments give them.
std::optional<int> HandleArguments(int argc, char** argv, Choices& choices, text::Keyboard& keyboard);

}  // namespace app
