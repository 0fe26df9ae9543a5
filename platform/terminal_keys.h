// Turns the bytes a terminal sends into keys: characters as they are, Enter as
// 13, Delete-backspace as 8, and the escape sequences of cursor and function
// keys as extended keys (0 and the scan code of the PC keyboard).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/keyboard.h"

namespace platform {

class TerminalKeyDecoder {
public:
    void Feed(const unsigned char* bytes, std::size_t size, Keyboard& kb);
    // True while an escape sequence has begun but not ended.
    bool Pending() const { return !seq_.empty(); }
    // Gives up on an unfinished sequence: its Escape becomes a key of its own.
    void Flush(Keyboard& kb);

private:
    void Finish(Keyboard& kb);
    std::string seq_;  // the sequence so far, from its Escape on
};

}  // namespace platform
