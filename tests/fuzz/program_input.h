// The whole program on one arbitrary input: from the menu to its end, through
// the in-memory devices, for the fuzzer and for the tests that replay its
// corpus and findings.
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

// How the bytes arrive: through a pipe (with a window for the pictures), or
// from a terminal, whose bytes are typed keys and the replies to the graphics
// query alike.
enum class Device { Pipe, Terminal };

struct Outcome {
    int status = -1;     // the exit status; -1 when the program did not end
    std::string output;  // everything written, as text
};

// Runs the menu on `input` as the whole of what arrives; every piece of the
// program's state (console, keyboard, graphics detection) is reset before and
// after, so that one process runs any number of inputs.
Outcome RunProgram(std::string_view input, Device device);

// What is wrong with an outcome, or "" when nothing is: the program always
// ends with one of its statuses, and writes no control characters but line
// ends, the bell and the echo's backspaces.
std::string Fault(const Outcome& outcome);

}  // namespace fuzz
