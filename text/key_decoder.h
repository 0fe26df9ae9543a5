// How bytes become keys. From a terminal: characters as they are, Enter as 13,
// Delete-backspace as 8, the escape sequences of cursor and function keys as
// extended keys (0 and the scan code of the PC keyboard), and the terminal's
// replies to queries taken out of the stream whenever they arrive. From a pipe
// or a file: every byte as it is, only the line ends made one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "text/keyboard.h"

namespace text {

// A reply of the terminal: a command string (ESC _ ... ESC \) or a control
// sequence that is no key (ESC [ parameters final).
struct TerminalReply {
    enum class Kind { CommandString, ControlSequence };
    Kind kind;
    std::string_view text;  // the string's body, or the sequence's parameter and intermediate bytes
    char final = 0;         // the control sequence's final byte
};

class TerminalKeyDecoder {
public:
    void Feed(const unsigned char* bytes, std::size_t size, Keyboard& kb);
    // True while an escape sequence or a command string has begun but not ended.
    bool Pending() const { return state_ != State::Ground; }
    // True when all that is pending is an Escape.
    bool LoneEscape() const { return state_ == State::Escape; }
    // Gives up waiting after a lone Escape: it becomes a key of its own. A
    // sequence begun further stays pending: it is a reply (or a key) whose
    // rest is on its way, and none of its bytes becomes a key.
    void Flush(Keyboard& kb);
    // Where completed replies go (none: they are dropped, as late replies are).
    void SetReplySink(std::function<void(const TerminalReply&)> sink) { sink_ = std::move(sink); }
    void Reset();

private:
    enum class State { Ground, Escape, Csi, Ss3, CommandString, CommandStringEscape };
    void Ground(unsigned char c, Keyboard& kb);
    void AfterEscape(unsigned char c, Keyboard& kb);
    void Begin(State s);
    void Append(unsigned char c, std::size_t limit);
    void FinishCsi(char final, Keyboard& kb);
    void FinishCommandString();

    State state_ = State::Ground;
    std::string text_;      // the parameters or the string body so far
    bool overlong_ = false;  // more than any reply holds: dropped whole at its end
    std::function<void(const TerminalReply&)> sink_;
};

// The decoder of the process's standard input when it is a terminal. The
// console's terminal input and the graphics detection share it, so that a reply
// that is still arriving when the detection stops waiting is recognised all
// the same.
TerminalKeyDecoder& StandardInputDecoder();

// Bytes from a pipe or a file as keys: CR, LF and CR LF each become one Enter
// (13); every other byte is a key as it is (NUL, Ctrl-C and Escape included);
// none of them counts as typed.
class StreamKeyDecoder {
public:
    void Feed(const unsigned char* bytes, std::size_t size, Keyboard& kb);

private:
    bool afterCr_ = false;
};

}  // namespace text
