// What the console and the terminal's graphics screen share about the terminal.
#pragma once

#include <string_view>

namespace text {

// Writes all of `bytes` to fd, waiting while the descriptor is full; false when
// the write fails, or when a signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) arrives
// meanwhile, so that a stuck reader never hides a break.
bool WriteAll(int fd, std::string_view bytes);
// The same for a picture, which is drawn again whole once the terminal has been
// taken back after a stop of the job: a stop that comes while it is written
// ends the write there (true), the string it was in closed, and what is left
// is never written.
bool WritePicture(int fd, std::string_view bytes);

// Off while the program says its last words after a break ("^C", the text
// screen given back, the terminal's colours): WriteAll then never waits for a
// reader that has stopped. A pipe or a file gets what it takes at once; a
// terminal, which may only be busy showing a picture, gets 200 ms in all from
// the moment the waits went off.
void WaitForOutput(bool wait);

// Whether the terminal announces 24-bit colour (COLORTERM).
bool TrueColourAnnounced();

}  // namespace text
