#include "platform/terminal_keys.h"

#include <cstdlib>

namespace platform {
namespace {

constexpr std::uint8_t Esc = 27;

// Scan codes of the PC keyboard for the keys a terminal sends as sequences.
int ScanForFinal(char final) {
    switch (final) {
        case 'A': return 72;  // up
        case 'B': return 80;  // down
        case 'C': return 77;  // right
        case 'D': return 75;  // left
        case 'H': return 71;  // home
        case 'F': return 79;  // end
        case 'P': return 59;  // F1
        case 'Q': return 60;
        case 'R': return 61;
        case 'S': return 62;  // F4
        default: return -1;
    }
}

int ScanForTilde(int number) {
    switch (number) {
        case 1: case 7: return 71;   // home
        case 2: return 82;           // insert
        case 3: return 83;           // delete
        case 4: case 8: return 79;   // end
        case 5: return 73;           // page up
        case 6: return 81;           // page down
        case 11: return 59;
        case 12: return 60;
        case 13: return 61;
        case 14: return 62;
        case 15: return 63;          // F5
        case 17: return 64;
        case 18: return 65;
        case 19: return 66;
        case 20: return 67;
        case 21: return 68;          // F10
        case 23: return 133;         // F11
        case 24: return 134;         // F12
        default: return -1;
    }
}

}  // namespace

void TerminalKeyDecoder::Flush(Keyboard& kb) {
    if (seq_.empty()) return;
    if (seq_.size() >= 2 && seq_[1] == '_') return;  // an unfinished command string stays pending
    const std::string rest = seq_.substr(1);
    seq_.clear();
    kb.Push(Esc, true);
    Feed(reinterpret_cast<const unsigned char*>(rest.data()), rest.size(), kb);
}

void TerminalKeyDecoder::Finish(Keyboard& kb) {
    // seq_ is ESC '[' params final, or ESC 'O' final.
    const char final = seq_.back();
    int scan = -1;
    if (seq_[1] == 'O') {
        scan = ScanForFinal(final);
    } else if (final == '~') {
        scan = ScanForTilde(std::atoi(seq_.c_str() + 2));
    } else {
        scan = ScanForFinal(final);
    }
    seq_.clear();
    if (scan >= 0) kb.PushExtended(static_cast<std::uint8_t>(scan), true);
    // Sequences of no key that the program knows are dropped whole.
}

void TerminalKeyDecoder::Feed(const unsigned char* bytes, std::size_t size, Keyboard& kb) {
    for (std::size_t k = 0; k < size; ++k) {
        const unsigned char c = bytes[k];
        if (!seq_.empty()) {
            if (seq_.size() >= 2 && seq_[1] == '_') {
                // An application program command (a terminal's late reply): dropped
                // whole, up to its ending Escape and backslash.
                if (seq_.back() == 27 && c == '\\') seq_.clear();
                else if (seq_.size() > 4096) seq_.clear();  // runaway: drop it
                else seq_.push_back(static_cast<char>(c));
                continue;
            }
            if (seq_.size() == 1) {
                if (c == '[' || c == 'O' || c == '_') {
                    seq_.push_back(static_cast<char>(c));
                    continue;
                }
                // Escape followed by an ordinary key: both are keys.
                seq_.clear();
                kb.Push(Esc, true);
            } else {
                seq_.push_back(static_cast<char>(c));
                const bool ss3 = seq_[1] == 'O';
                if (ss3 || (c >= 0x40 && c <= 0x7e)) Finish(kb);
                else if (seq_.size() > 32) seq_.clear();  // runaway: drop it
                continue;
            }
        }
        if (c == Esc) {
            seq_.push_back(static_cast<char>(c));
        } else if (c == 127) {
            kb.Push(8, true);
        } else if (c == '\n') {
            kb.Push('\r', true);
        } else {
            kb.Push(c, true);
        }
    }
}

}  // namespace platform
