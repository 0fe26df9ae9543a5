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

// A report of the mouse, which a terminal sends where the program has asked
// for it: in the SGR form (ESC [ < button ; column ; row M, or m for a button
// released), or in the older forms ESC [ M and three bytes, each a value with
// 32 added, one byte each (X10, values to 223) or a UTF-8 character each
// (1005, values to 2015). The button code as sent (32 added while the mouse
// moves), the cell counted from 1; 0 where the terminal could not say (a
// coordinate past what its form holds).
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
// each ended by ST (ESC \ or the 8-bit ST) or BEL. A key's sequence is a
// cursor or function key (ESC [ or ESC O, no parameters or 1 and a
// modifier, or a number and ~), and its bytes come at once.
//
// Time tells the rest apart. The bytes of a key or of a reply arrive together;
// when nothing more has come for Pause after a sequence has begun, it is
// decided (Flush):
// - an Escape alone is the Escape key, except while replies are awaited
//   (ExpectReplies): then it is the start of a reply whose rest is late, and
//   it is dropped; either way, an introducer ([ or a string's) that comes
//   next, however late, begins that rest (any other byte is read as it is);
// - a sequence or string begun further (ESC and an introducer alone too: Alt
//   and such a key is no key of the program) is a reply whose rest is late:
//   it stays one whole, however many pieces and pauses the rest comes in, up
//   to its final byte (any final: no key completed late is a key), a string
//   up to its ST or BEL. Only a byte that cannot belong to it ends it early:
//   a control character (the user's key: Enter, Backspace, Tab...), which is
//   then read as a key, or an Escape, which begins anew (in a string it may
//   begin the ST: the string ends at a second Escape, or a byte other than
//   the \ after it). A rest that stops coming is dropped once RestAwaited
//   has passed since its last byte.
// Within the bytes that arrive together, a control character inside a reply
// spoils it (it is dropped whole, the rest with it) and is dropped itself,
// except Enter and Ctrl-C, which are keys wherever they come, so that the
// user's way out always works.
//
// Mouse reports go to their sink in every form, whole or in pieces, and are
// never keys nor replies. ESC [ M begins one of the older forms; its three
// values are read as UTF-8 characters where the bytes are such characters,
// else as single bytes. Three bytes that begin UTF-8 characters but also make
// a report of single bytes (a column from 162 to 191, a row from 96 to 159)
// are decided by the next byte: the next report's ESC ends them, another
// byte goes on with them; with nothing more within Pause they are a report
// of single bytes, unless the terminal has sent UTF-8 reports before (then
// the rest is awaited as any late rest).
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
    // How long after its last byte the late rest of a sequence is awaited.
    static constexpr std::chrono::milliseconds RestAwaited{2000};

    // Bytes that arrived at `arrived`: when the decoder's wait had passed since
    // the bytes before, what was pending is decided first (and a late rest
    // awaited longer than RestAwaited is dropped).
    void Feed(const unsigned char* bytes, std::size_t size, Keyboard& kb, Clock::time_point arrived);
    // Bytes that follow the bytes before without a pause.
    void Feed(const unsigned char* bytes, std::size_t size, Keyboard& kb);
    // When Flush is due if no byte comes before; none while nothing waits to
    // be decided (a reply whose rest is late waits for its next bytes, which
    // Feed looks at when they come).
    std::optional<Clock::time_point> Deadline() const;
    // The decoder's wait has passed with no byte: decides what is pending.
    void Flush(Keyboard& kb);
    // Every wait has passed: what is pending is decided, a late rest dropped.
    void Settle(Keyboard& kb);
    // True while something waits to be decided at the end of the decoder's wait.
    bool Pending() const;
    // True when all that is pending is an Escape.
    bool LoneEscape() const { return state_ == State::Escape && !late_; }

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
    enum class State { Ground, Escape, Csi, Ss3, String, StringEscape, MouseBytes };
    void Step(unsigned char c, Keyboard& kb);
    void Ground(unsigned char c, Keyboard& kb);
    void AfterEscape(unsigned char c, Keyboard& kb);
    void InCsi(unsigned char c, Keyboard& kb);
    void InSs3(unsigned char c, Keyboard& kb);
    void InString(unsigned char c, Keyboard& kb);
    void InStringEscape(unsigned char c, Keyboard& kb);
    void InMouse(unsigned char c, Keyboard& kb);
    void Key(unsigned char c, Keyboard& kb);
    void Inside(unsigned char control, Keyboard& kb);
    void Begin(State s, unsigned char introducer, unsigned char kind);
    void End();
    void EndLate(unsigned char c, Keyboard& kb);
    void Append(unsigned char c, std::size_t limit);
    void FinishCsi(char final, Keyboard& kb);
    void FinishString();
    void FinishMouseBytes(Keyboard& kb);
    void GiveUpRest(Keyboard& kb);
    bool X10Whole() const;
    bool Awaited() const;

    State state_ = State::Ground;
    std::string text_;              // the parameters or the string body so far
    bool overlong_ = false;         // more than any reply holds: dropped whole at its end
    bool broken_ = false;           // a control character inside: dropped whole at its end
    unsigned char introducer_ = 0;  // the byte after ESC that began it; 0 for an 8-bit introducer
    unsigned char kind_ = 0;        // a string's kind: 'P', ']', '_', 'X' or '^'
    int utf8Left_ = 0;              // continuation bytes of a UTF-8 character still to come
    std::string mouse_;             // the bytes after ESC [ M so far
    // A pause has passed inside what has begun: its rest is late.
    bool late_ = false;
    bool utf8Reports_ = false;  // the terminal has sent a mouse report in UTF-8 characters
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
