// How bytes become keys. From a terminal: characters as they are, Enter as 13,
// Delete-backspace as 8, the escape sequences of cursor and function keys as
// extended keys (0 and the scan code of the PC keyboard), and the terminal's
// replies to queries taken out of the stream whenever they arrive. From a pipe
// or a file: every byte as it is, only the line ends made one.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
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

// A report of the mouse in the SGR form (ESC [ < button ; column ; row M, or
// m for a button released), which a terminal sends where the program has
// asked for it: the button code as sent (32 added while the mouse moves), the
// cell counted from 1.
struct MouseReport {
    int button = 0;
    int column = 0, row = 0;
    bool released = false;
};

// Keys and replies from a terminal. Every form of reply a terminal sends is
// recognised whole, wherever it comes, and never becomes keys: control
// sequences (ESC [ or the 8-bit CSI) that are no key, and the strings (device
// control ESC P, operating system command ESC ], application program command
// ESC _, start of string ESC X, privacy message ESC ^, or their 8-bit forms),
// each ended by ST (ESC \ or the 8-bit ST) or BEL. A user cannot type them:
// a key's sequence is a cursor or function key, and its bytes come at once.
//
// Time tells the rest apart. The bytes of a key or of a reply arrive together;
// when nothing more has come for Pause after a sequence has begun, it is
// decided (Flush):
// - an Escape alone is the Escape key, except while replies are awaited
//   (ExpectReplies): then it is the start of a reply whose rest is late, and
//   it is dropped;
// - a sequence or string begun further (ESC and an introducer alone too: Alt
//   and such a key is no key of the program) is a reply whose rest is late,
//   after an Escape key as well: the next bytes after the pause are taken as
//   that rest when, all together, they end it (a control sequence by the
//   attributes' or the text area's final, 'c' or 't', a mouse report by its
//   'M' or 'm'); if they do not (the
//   user's keys after a reply that was cut off), they are keys as typed.
// A control character inside a reply spoils it (it is dropped whole, the rest
// with it) and is dropped itself, except Enter and Ctrl-C, which are keys
// wherever they come, so that the user's way out always works.
//
// Replies are awaited from the queries until the attributes reply (always the
// last) has come, until a key typed after the detection's own wait has come
// (the terminal answers in order, so its replies were ahead of that key), until
// an Escape has been dropped as a reply's start (a second Escape is a key) or
// for RepliesAwaited at most.
class TerminalKeyDecoder {
public:
    using Clock = std::chrono::steady_clock;
    // The decoder's own wait: longer than the gap between the bytes of one key.
    static constexpr std::chrono::milliseconds Pause{30};
    static constexpr std::chrono::milliseconds RepliesAwaited{3000};

    // Bytes that arrived at `arrived`: when the decoder's wait had passed since
    // the bytes before, what was pending is decided first.
    void Feed(const unsigned char* bytes, std::size_t size, Keyboard& kb, Clock::time_point arrived);
    // Bytes that follow the bytes before without a pause.
    void Feed(const unsigned char* bytes, std::size_t size, Keyboard& kb);
    // When Flush is due if no byte comes before; none while nothing waits to
    // be decided (a reply whose rest is late waits without a limit).
    std::optional<Clock::time_point> Deadline() const;
    // The decoder's wait has passed with no byte: decides what is pending.
    void Flush(Keyboard& kb);
    // True while something waits to be decided at the end of the decoder's wait.
    bool Pending() const { return stalled_ ? !replay_.empty() : state_ != State::Ground; }
    // True when all that is pending is an Escape.
    bool LoneEscape() const { return state_ == State::Escape && !stalled_; }

    // The queries have gone out at `sent`: replies are awaited. Keys typed
    // until DetectionOver do not end the wait (they may be ahead of the replies).
    void ExpectReplies(Clock::time_point sent);
    void DetectionOver() { detecting_ = false; }
    bool AwaitingReplies() const { return awaiting_; }

    // Where completed replies go (none: they are dropped, as late replies are).
    void SetReplySink(std::function<void(const TerminalReply&)> sink) { sink_ = std::move(sink); }
    // Where mouse reports go (none: they are dropped); never keys nor replies,
    // in pieces however they come.
    void SetMouseSink(std::function<void(const MouseReport&)> sink) { mouseSink_ = std::move(sink); }
    void Reset();

private:
    enum class State { Ground, Escape, Csi, Ss3, String, StringEscape };
    void Step(unsigned char c, Keyboard& kb);
    void Ground(unsigned char c, Keyboard& kb);
    void AfterEscape(unsigned char c, Keyboard& kb);
    void InCsi(unsigned char c, Keyboard& kb);
    void InSs3(unsigned char c, Keyboard& kb);
    void InString(unsigned char c, Keyboard& kb);
    void InStringEscape(unsigned char c, Keyboard& kb);
    void Key(unsigned char c, Keyboard& kb);
    void Inside(unsigned char control, Keyboard& kb);
    void Begin(State s, unsigned char introducer, unsigned char kind);
    void Append(unsigned char c, std::size_t limit);
    void FinishCsi(char final, Keyboard& kb);
    void FinishString();
    bool Continues(unsigned char c) const;
    void GiveUpRest(Keyboard& kb);
    bool Awaited() const;

    State state_ = State::Ground;
    std::string text_;              // the parameters or the string body so far
    bool overlong_ = false;         // more than any reply holds: dropped whole at its end
    bool broken_ = false;           // a control character inside: dropped whole at its end
    unsigned char introducer_ = 0;  // the byte after ESC that began it; 0 for an 8-bit introducer
    unsigned char kind_ = 0;        // a string's kind: 'P', ']', '_', 'X' or '^'
    int utf8Left_ = 0;              // continuation bytes of a UTF-8 character still to come
    // After a pause in a sequence: the bytes since, which must end it.
    bool stalled_ = false;
    std::string replay_;
    Clock::time_point last_{};  // when the last bytes arrived
    bool awaiting_ = false, detecting_ = false;
    Clock::time_point awaitedUntil_{};
    std::function<void(const TerminalReply&)> sink_;
    std::function<void(const MouseReport&)> mouseSink_;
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
