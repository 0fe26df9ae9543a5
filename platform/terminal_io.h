// What the console and the terminal's graphics screen share about the terminal.
#pragma once

#include <string_view>

namespace platform {

// Writes all of `bytes` to fd, through interruptions and a full non-blocking
// descriptor; false when the write fails.
bool WriteAll(int fd, std::string_view bytes);

// Whether the terminal announces 24-bit colour (COLORTERM).
bool TrueColourAnnounced();

}  // namespace platform
