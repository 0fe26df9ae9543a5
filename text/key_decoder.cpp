#include "text/key_decoder.h"

#include <cstdlib>

namespace text {
namespace {

constexpr unsigned char Esc = 27;
// Longer than any reply to the program's queries or any key's sequence.
constexpr std::size_t MaxParameters = 256;
constexpr std::size_t MaxCommandString = 4096;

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

bool IsFinal(unsigned char c) { return c >= 0x40 && c <= 0x7e; }
// Parameter and intermediate bytes of a control sequence.
bool IsParameter(unsigned char c) { return c >= 0x20 && c <= 0x3f; }
// A control character other than Escape: it ends a sequence or string that is
// still open and is a key itself (so that Enter and Ctrl-C always get through).
bool IsControl(unsigned char c) { return c < 0x20 && c != Esc; }

}  // namespace

TerminalKeyDecoder& StandardInputDecoder() {
    static TerminalKeyDecoder decoder;
    return decoder;
}

void TerminalKeyDecoder::Reset() {
    state_ = State::Ground;
    text_.clear();
    overlong_ = false;
}

void TerminalKeyDecoder::Begin(State s) {
    state_ = s;
    text_.clear();
    overlong_ = false;
}

void TerminalKeyDecoder::Append(unsigned char c, std::size_t limit) {
    if (text_.size() < limit) text_.push_back(static_cast<char>(c));
    else overlong_ = true;
}

void TerminalKeyDecoder::Flush(Keyboard& kb) {
    if (state_ != State::Escape) return;
    state_ = State::Ground;
    kb.Push(Esc, true);
}

void TerminalKeyDecoder::FinishCsi(char final, Keyboard& kb) {
    state_ = State::Ground;
    if (overlong_) return;
    int scan = -1;
    if (final == '~') scan = ScanForTilde(std::atoi(text_.c_str()));
    else scan = ScanForFinal(final);
    if (scan >= 0) {
        kb.PushExtended(static_cast<std::uint8_t>(scan), true);
    } else if (sink_) {
        sink_({TerminalReply::Kind::ControlSequence, text_, final});
    }
    // Sequences of no key that the program knows are dropped whole.
}

void TerminalKeyDecoder::FinishCommandString() {
    state_ = State::Ground;
    if (!overlong_ && sink_) sink_({TerminalReply::Kind::CommandString, text_, 0});
}

void TerminalKeyDecoder::Ground(unsigned char c, Keyboard& kb) {
    if (c == Esc) state_ = State::Escape;
    else if (c == 127) kb.Push(8, true);
    else if (c == '\n') kb.Push('\r', true);
    else kb.Push(c, true);
}

void TerminalKeyDecoder::AfterEscape(unsigned char c, Keyboard& kb) {
    if (c == '[') {
        Begin(State::Csi);
    } else if (c == 'O') {
        Begin(State::Ss3);
    } else if (c == '_') {
        Begin(State::CommandString);
    } else if (c == Esc) {
        kb.Push(Esc, true);  // the first of two Escapes is a key; the second may begin a sequence
        state_ = State::Escape;
    } else {
        // Escape followed by an ordinary key: both are keys.
        kb.Push(Esc, true);
        state_ = State::Ground;
        Ground(c, kb);
    }
}

void TerminalKeyDecoder::Feed(const unsigned char* bytes, std::size_t size, Keyboard& kb) {
    for (std::size_t k = 0; k < size; ++k) {
        const unsigned char c = bytes[k];
        switch (state_) {
            case State::Ground:
                Ground(c, kb);
                break;
            case State::Escape:
                AfterEscape(c, kb);
                break;
            case State::Csi:
                if (IsParameter(c)) {
                    Append(c, MaxParameters);
                } else if (IsFinal(c)) {
                    FinishCsi(static_cast<char>(c), kb);
                } else {
                    // Not a sequence after all: what came of it is dropped.
                    state_ = State::Ground;
                    Ground(c, kb);
                }
                break;
            case State::Ss3:
                state_ = State::Ground;
                if (IsFinal(c)) {
                    const int scan = ScanForFinal(static_cast<char>(c));
                    if (scan >= 0) kb.PushExtended(static_cast<std::uint8_t>(scan), true);
                } else {
                    Ground(c, kb);
                }
                break;
            case State::CommandString:
                if (c == Esc) state_ = State::CommandStringEscape;
                else if (IsControl(c)) {
                    state_ = State::Ground;  // a string broken off
                    Ground(c, kb);
                } else {
                    Append(c, MaxCommandString);
                }
                break;
            case State::CommandStringEscape:
                if (c == '\\') {
                    FinishCommandString();
                } else {
                    // A new sequence begins: the string was broken off.
                    AfterEscape(c, kb);
                }
                break;
        }
    }
}

void StreamKeyDecoder::Feed(const unsigned char* bytes, std::size_t size, Keyboard& kb) {
    std::size_t run = 0;  // bytes before k that are keys as they are
    for (std::size_t k = 0; k < size; ++k) {
        const unsigned char c = bytes[k];
        if (c == '\n') {
            if (k > run) kb.PushPlain(bytes + run, k - run);
            run = k + 1;
            if (!afterCr_) kb.Push('\r', false);
            afterCr_ = false;
        } else {
            afterCr_ = c == '\r';
        }
    }
    if (size > run) kb.PushPlain(bytes + run, size - run);
}

}  // namespace text
