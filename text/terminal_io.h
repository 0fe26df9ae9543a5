// What the console and the terminal's graphics screen share about the terminal.
#pragma once

#include <string_view>

namespace text {

// Writes all of `bytes` to fd, waiting while the descriptor is full; false when
// the write fails, or when a signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) arrives
// meanwhile, so that a stuck reader never hides a break.
bool WriteAll(int fd, std::string_view bytes);

// Off while the program says its last words after a break ("^C", the text
// screen given back): WriteAll then writes only what the descriptor takes at
// once and never waits for a reader.
void WaitForOutput(bool wait);

// Whether the terminal announces 24-bit colour (COLORTERM).
bool TrueColourAnnounced();

}  // namespace text
