#include "text/key_decoder.h"

#include <cstdlib>

#include "text/scan_codes.h"

namespace text {
namespace {

constexpr unsigned char Esc = Keyboard::Escape;
// Longer than any reply to the program's queries or any key's sequence.
constexpr std::size_t MaxParameters = 256;
constexpr std::size_t MaxCommandString = 4096;

// The keys a terminal sends as ESC [ final or ESC O final; -1 for any other final.
int ScanForFinal(char final) {
    switch (final) {
        case 'A': return ScanCode(ExtendedKey::Up);
        case 'B': return ScanCode(ExtendedKey::Down);
        case 'C': return ScanCode(ExtendedKey::Right);
        case 'D': return ScanCode(ExtendedKey::Left);
        case 'H': return ScanCode(ExtendedKey::Home);
        case 'F': return ScanCode(ExtendedKey::End);
        case 'P': return ScanCode(ExtendedKey::F1);
        case 'Q': return ScanCode(ExtendedKey::F2);
        case 'R': return ScanCode(ExtendedKey::F3);
        case 'S': return ScanCode(ExtendedKey::F4);
        default: return -1;
    }
}

// The keys a terminal sends as ESC [ number ~; -1 for any other number.
int ScanForTilde(int number) {
    switch (number) {
        case 1: case 7: return ScanCode(ExtendedKey::Home);
        case 2: return ScanCode(ExtendedKey::Insert);
        case 3: return ScanCode(ExtendedKey::Delete);
        case 4: case 8: return ScanCode(ExtendedKey::End);
        case 5: return ScanCode(ExtendedKey::PageUp);
        case 6: return ScanCode(ExtendedKey::PageDown);
        case 11: case 12: case 13: case 14: case 15: return ScanCode(FunctionKey(number - 10));  // F1 .. F5
        case 17: case 18: case 19: case 20: case 21: return ScanCode(FunctionKey(number - 11));  // F6 .. F10
        case 23: case 24: return ScanCode(FunctionKey(number - 12));                            // F11, F12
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
