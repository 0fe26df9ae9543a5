// The text console: screen output and line-buffered keyboard input, each
// operation checked as soon as it has finished. A failure stops the program
// with the run-time error report; Ctrl-C (Ctrl-Break) stops it with "^C".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <version>

#include "text/keyboard.h"

#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace text {

#if defined(__cpp_lib_source_location)
using Where = std::source_location;
#else
// Where the library has no std::source_location (clang 14 with libstdc++ 12,
// the fuzzing build): the same two facts from the compiler's builtins.
class Where {
public:
    static constexpr Where current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) noexcept {
        Where w;
        w.file_ = file;
        w.line_ = line;
        return w;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr unsigned line() const noexcept { return line_; }

private:
    const char* file_ = "";
    unsigned line_ = 0;
};
#endif

// Run-time error numbers.
constexpr int ReadFault = 100;
constexpr int WriteFault = 101;
constexpr int BadNumber = 106;

void ClearScreen(Where where = Where::current());
void SetTextBackground(int colour, Where where = Where::current());
// Text mode 2: 80 x 25 black and white, the text colours of the start.
void SetTextMode(int mode, Where where = Where::current());
void WriteText(std::string_view text, Where where = Where::current());
// Character 7 sounds the bell.
void WriteChar(char c, Where where = Where::current());
void WriteLineEnd(Where where = Where::current());

// Input lines: typed at a terminal (or in the window) they are edited as they
// are typed (Backspace takes back a character, other control keys and extended
// keys stay out of the line) and echoed; from a pipe or a file they are kept
// exactly as they come, control characters included, only the line end (CR, LF
// or CR LF) taken off. A typed Ctrl-C stops the program at once; a byte 3 from
// a pipe or a file stops it when the reading reaches it.

// The first character left in the current input line (13 at its end); waits
// for a line when none is waiting.
char ReadChar(Where where = Where::current());
// Discards the rest of the current input line, waiting for one if none is waiting.
void SkipLine(Where where = Where::current());
// A signed whole number: blanks, control characters and line ends before it
// are skipped; it ends at a blank, control character or line end. Decimal, or
// '$' and hexadecimal digits. Values beyond the 32-bit range saturate. While
// reads are ended (ReadsEnded) there is no number and nothing is waited for:
// 0, without the run-time error 106.
std::int32_t ReadInteger(Where where = Where::current());
// The same, false (instead of the run-time error 106) when the reply is no
// number; the token is taken all the same.
bool TryReadInteger(std::int32_t& value, Where where = Where::current());

// When reads end besides at the end of their line: the one way the console
// cuts its reads short. Reads ended Now are over as they begin: every line
// read is there at once, empty, no number is waited for and no key counts as
// waiting, so that whatever reads runs through to its end unseen, or returns
// early where it asks ReadsEnded(). They stay so until EndReads says
// otherwise. At AtEscape, a typed Escape in a line being read ends that line
// there and reads Now; an Escape from a pipe or a file is a byte of its line,
// as ever. The console ends reads for nothing else: who ends them knows why.
enum class ReadEnd : std::uint8_t {
    AtLineEnd,  // only there: every read waits for its line
    AtEscape,   // there, or at a typed Escape, which ends reads Now
    Now,        // at once, every one
};
// Sets when reads end from now on; gives when they ended until now.
ReadEnd EndReads(ReadEnd end);
// True while reads end Now.
bool ReadsEnded();

// Keys a screen acts on at once (the values a graphics screen lets the student
// change): while a taker is set, each key typed on an interactive keyboard
// into a line being read is offered to it first, an extended key by its scan
// code (extended true), a character from blank up, or Tab, by its code. A key
// it takes (true) stays out of the line; when it has ended reads (EndReads
// with Now), the line ends there, empty. Keys from a pipe or a file, Enter, Backspace, Escape and
// the other control keys are never offered. An empty taker offers nothing. `more` says
// that the key behind this one is waiting already and will be offered too (a
// burst of keys: the taker may act once, on the last).
using KeyTaker = std::function<bool(std::uint8_t code, bool extended, bool more)>;
void TakeKeys(KeyTaker taker);

// True when a key typed ahead is waiting (never while reads are ended); never
// waits.
bool KeyWaiting(Where where = Where::current());
// One key without echo; an extended key gives 0, then its scan code.
char ReadKey(Where where = Where::current());

// While the graphics screen is shown inside the terminal, typed keys are not
// echoed: they would scroll the picture.
void SuppressEcho(bool suppress);

// Ends the program with the run-time error report for `code` at `where`.
[[noreturn]] void RunTimeError(int code, Where where);

// The location printed in a run-time error report: "SSSS:OOOO", a number for
// the source file (stable across builds) and the line.
std::string LocationText(Where where);

// ---- Devices ---------------------------------------------------------------

// Where console output goes.
class Output {
public:
    virtual ~Output() = default;
    // Each returns false when the write failed.
    virtual bool Write(std::string_view text) = 0;
    virtual bool ClearScreen() = 0;
    virtual bool SetBackground(int colour) = 0;
    virtual bool ResetColours() = 0;  // the colours of the start
};

// Chooses devices from the process's standard input and output: the terminal
// in raw mode where there is one, plain lines and text otherwise.
void UseStandardStreams();

// Installs an output device and an input source (the console does not own the
// source; it stays valid until replaced). Resets the line state.
void UseDevices(std::unique_ptr<Output> output, text::KeySource* input);

// Prepares the console at start-up: the standard streams, unless devices
// have been installed already.
void Prepare();

// For tests and the fuzzer, which run many sessions in one process (the
// program runs one): forgets the devices and the line state.
void Reset();

}  // namespace text
