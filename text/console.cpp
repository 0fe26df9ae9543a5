#include "text/console.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "text/process.h"
#include "text/standard_descriptors.h"
#include "text/terminal_io.h"

namespace text {
namespace {

struct State {
    std::unique_ptr<Output> out;
    text::KeySource* in = nullptr;
    Registration inRegistration;  // the input source, while it is the console's
    // The input line being read: its characters without the line end.
    std::string line;
    std::size_t pos = 0;
    bool haveLine = false;
    // Column of the cursor, so that a report starts on a line of its own.
    int column = 0;
    bool stopping = false;
    bool echoSuppressed = false;
    // Echo of typed keys not yet shown.
    std::string echo;
    // When reads end besides at their line's end (EndReads).
    ReadEnd readEnd = ReadEnd::AtLineEnd;
    // The screen's own keys (TakeKeys).
    KeyTaker taker;
};

// At namespace scope: asked for at every key, it must cost nothing to reach.
// Never destroyed, so that nothing of it runs while the process ends.
State* const state = new State;
State& S() { return *state; }

bool Ended(const State& s) { return s.readEnd == ReadEnd::Now; }

text::Keyboard& Kb() { return text::TheKeyboard(); }

[[noreturn]] void StopOnBreak() {
    State& s = S();
    s.stopping = true;
    // Whatever the output is doing, the break ends the program now: its last
    // words go out where they can, and no reader is waited for.
    struct NoWaiting {
        NoWaiting() { text::WaitForOutput(false); }
        ~NoWaiting() { text::WaitForOutput(true); }  // an exit hook throws (tests)
    } noWaiting;
    s.echo.clear();
    Kb().Clear();
    text::RunBeforeReport();
    if (s.out) {
        s.out->Write("^C");
        s.out->Write("\n");
    }
    text::Exit(255);
}

// A break noted already: a flag, the same cost however many keys wait.
void CheckNotedBreak() {
    if (S().stopping) return;
    text::EndOnTerminatingSignal();
    if (Kb().BreakRequested()) StopOnBreak();
}

// Ctrl-Break is noticed at every screen write: the devices are pumped first, so
// that a Ctrl-C typed while the program is busy stops it.
void CheckBreak() {
    if (S().stopping) return;
    Kb().Poll();
    CheckNotedBreak();
}

// A write that failed, or that a signal cut short.
[[noreturn]] void WriteFailed(Where where) {
    CheckNotedBreak();
    RunTimeError(WriteFault, where);
}

void Track(std::string_view text) {
    int& col = S().column;
    for (char c : text) {
        if (c == '\n' || c == '\r') col = 0;
        else if (c == '\b') col = col > 0 ? col - 1 : 0;
        else if (c != '\a') ++col;
    }
}

void Put(std::string_view text, Where where) {
    CheckBreak();
    State& s = S();
    if (!s.out || !s.out->Write(text)) WriteFailed(where);
    Track(text);
}

// Shows the echo of the keys read so far (once the keyboard has run dry, or at
// the line's end): one write for a whole paste.
void FlushEcho(Where where) {
    State& s = S();
    if (s.echo.empty()) return;
    std::string echo;
    echo.swap(s.echo);
    Put(echo, where);
    echo.clear();
    if (s.echo.empty()) echo.swap(s.echo);  // keeps the capacity
}

// The next key from the keyboard, waiting for one; false at the end of input.
// Keys already in the buffer are taken without pumping the devices.
bool NextKey(text::Keyboard::Key& key, Where where) {
    CheckNotedBreak();
    while (Kb().Empty()) {
        FlushEcho(where);
        const auto r = Kb().WaitForKey();
        CheckNotedBreak();
        if (!Kb().Empty()) break;
        if (r == text::Keyboard::Wait::Failed) RunTimeError(ReadFault, where);
        return false;
    }
    key = Kb().Take();
    // An untyped Ctrl-C (a pipe, a file) is a break where the reading reaches it.
    if (key.code == text::Keyboard::CtrlC && !key.extended) StopOnBreak();
    return true;
}

// Keys typed on an interactive keyboard are echoed, unless a picture is on the terminal.
bool Echo(const text::Keyboard::Key& key) { return key.typed && !S().echoSuppressed; }

void EchoText(std::string_view text) { S().echo.append(text); }

// A key that was not typed (from a pipe or a file) on the line being read,
// with the rest of the line as far as it is plain keys: true when it ends the line.
bool TakePlainKey(State& s, std::uint8_t c) {
    if (c == '\r') return true;
    s.line.push_back(static_cast<char>(c));
    Kb().TakePlainRun(s.line);
    return false;
}

// A typed key on the line being read, echoed and edited: true when it ends the line.
bool TakeTypedKey(State& s, const text::Keyboard::Key& key) {
    const std::uint8_t c = key.code;
    if (c == '\r' || c == '\n') {
        if (Echo(key)) EchoText("\n");
        return true;
    }
    if (c == 8 || c == 127) {
        if (!s.line.empty()) {
            s.line.pop_back();
            if (Echo(key)) EchoText("\b \b");
        }
        return false;
    }
    if (c == text::Keyboard::Escape && s.readEnd == ReadEnd::AtEscape) {
        s.readEnd = ReadEnd::Now;
        s.line.clear();
        return true;
    }
    if (c < 32) return false;
    s.line.push_back(static_cast<char>(c));
    if (Echo(key)) EchoText(std::string_view(reinterpret_cast<const char*>(&c), 1));
    return false;
}

// A typed key that the screen's taker is asked about first: the second half
// of an extended key (its scan code; the first half is 0), a character or Tab.
bool OfferedToTaker(const State& s, const text::Keyboard::Key& key) {
    if (!s.taker || !key.typed) return false;
    return key.extended ? key.code != 0 : (key.code >= 32 && key.code != 127) || key.code == '	';
}

// Whether the key waiting behind the one just taken will be offered to the
// taker too (an extended key waits as its two halves).
bool NextOfferedToTaker(const State& s) {
    const text::Keyboard::Key* next = Kb().Peek();
    if (next && next->extended && next->code == 0) next = Kb().Peek(1);
    return next && OfferedToTaker(s, *next);
}

// Reads one line. Typed keys get echo and simple editing: Backspace removes
// the last character, Enter ends the line, other control keys and extended
// keys are kept out of it. A line from a pipe or a file is kept as it comes,
// control characters and all; only its end is taken off.
void ReadLine(Where where) {
    State& s = S();
    s.line.clear();
    s.pos = 0;
    if (Ended(s)) {  // every line is there at once, empty
        s.haveLine = true;
        return;
    }
    text::Keyboard::Key key{};
    for (;;) {
        if (!NextKey(key, where)) {
            FlushEcho(where);
            if (!s.line.empty()) break;  // a last line without a line end
            RunTimeError(ReadFault, where);
        }
        if (OfferedToTaker(s, key)) {
            FlushEcho(where);
            if (s.taker(key.code, key.extended, NextOfferedToTaker(s))) {
                if (!Ended(s)) continue;
                s.line.clear();  // the screen's key ended reads: this line ends too
                break;
            }
        }
        if (key.extended) continue;  // either half of an extended key
        if (key.typed ? TakeTypedKey(s, key) : TakePlainKey(s, key.code)) break;
    }
    FlushEcho(where);
    s.haveLine = true;
}

std::uint16_t Crc16(std::string_view text) {
    std::uint16_t crc = 0xffff;
    for (const char c : text) {
        crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(c) << 8);
        for (int k = 0; k < 8; ++k) crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string LocationText(Where where) {
    std::string_view file = where.file_name();
    const auto slash = file.find_last_of('/');
    if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X:%04X", Crc16(file), static_cast<unsigned>(where.line() & 0xffff));
    return buf;
}

void RunTimeError(int code, Where where) {
    State& s = S();
    s.stopping = true;
    char head[32];
    std::snprintf(head, sizeof head, "Runtime error %03d at ", code);
    const std::string report = head + LocationText(where) + ".";
    text::RunBeforeReport();
    bool shown = false;
    if (s.out) {
        shown = (s.column == 0 || s.out->Write("\n")) && s.out->Write(report) && s.out->Write("\n");
    }
    if (!shown && !text::StandardDescriptorMissing(STDERR_FILENO)) {
        const std::string line = report + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    }
    text::Exit(code);
}

void ClearScreen(Where where) {
    CheckBreak();
    if (!S().out || !S().out->ClearScreen()) WriteFailed(where);
    S().column = 0;
}

void SetTextBackground(int colour, Where where) {
    CheckBreak();
    if (!S().out || !S().out->SetBackground(colour)) WriteFailed(where);
}

void SetTextMode(int mode, Where where) {
    (void)mode;  // one text mode: 80 x 25 in the colours of the start
    CheckBreak();
    if (!S().out || !S().out->ResetColours() || !S().out->ClearScreen()) WriteFailed(where);
    S().column = 0;
}

void WriteText(std::string_view text, Where where) { Put(text, where); }

void SuppressEcho(bool suppress) { S().echoSuppressed = suppress; }

void WriteChar(char c, Where where) { Put(std::string_view(&c, 1), where); }

void WriteLineEnd(Where where) { Put("\n", where); }

char ReadChar(Where where) {
    State& s = S();
    if (!s.haveLine) ReadLine(where);
    else CheckNotedBreak();
    if (s.pos < s.line.size()) return s.line[s.pos++];
    return '\r';
}

void SkipLine(Where where) {
    State& s = S();
    if (!s.haveLine) ReadLine(where);
    else CheckNotedBreak();
    s.haveLine = false;
    s.line.clear();
    s.pos = 0;
}

namespace {

// The next token of the line, reading lines until one holds a token.
std::string_view NextToken(Where where) {
    State& s = S();
    for (;;) {
        if (!s.haveLine) ReadLine(where);
        while (s.pos < s.line.size() && IsSeparator(s.line[s.pos])) ++s.pos;
        if (s.pos < s.line.size()) break;
        if (Ended(s)) return {};  // every line is empty from here on: no token to wait for
        s.haveLine = false;       // the line end is skipped too
    }
    std::size_t end = s.pos;
    while (end < s.line.size() && !IsSeparator(s.line[end])) ++end;
    const std::string_view token(s.line.data() + s.pos, end - s.pos);
    s.pos = end;
    return token;
}

// The value of one digit in the base, or -1 where it is none.
int DigitValue(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The next token of the line as a number: false when it is none (the token is
// taken all the same).
bool ParseInteger(std::int32_t& result, Where where) {
    const std::string_view token = NextToken(where);
    std::size_t k = 0;
    bool negative = false;
    if (k < token.size() && (token[k] == '+' || token[k] == '-')) negative = token[k++] == '-';
    int base = 10;
    if (k < token.size() && token[k] == '$') {
        base = 16;
        ++k;
    }
    if (k == token.size()) return false;
    std::int64_t value = 0;
    constexpr std::int64_t Limit = std::int64_t{1} << 40;  // far beyond every count; keeps the sum in range
    for (; k < token.size(); ++k) {
        const int digit = DigitValue(token[k], base);
        if (digit < 0) return false;
        value = value * base + digit;
        if (value > Limit) value = Limit;
    }
    if (negative) value = -value;
    result = static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
    return true;
}

}  // namespace

std::int32_t ReadInteger(Where where) {
    std::int32_t value = 0;
    if (!ParseInteger(value, where) && !Ended(S())) RunTimeError(BadNumber, where);
    return value;
}

bool TryReadInteger(std::int32_t& value, Where where) { return ParseInteger(value, where); }

ReadEnd EndReads(ReadEnd end) { return std::exchange(S().readEnd, end); }

bool ReadsEnded() { return Ended(S()); }

void TakeKeys(KeyTaker taker) { S().taker = std::move(taker); }

bool KeyWaiting(Where where) {
    (void)where;
    if (Ended(S())) return false;  // nothing more is waited for
    // Keys behind the one at the front cannot change the answer: the devices
    // are pumped only when the buffer is empty.
    if (Kb().Empty()) CheckBreak();
    else CheckNotedBreak();
    return Kb().KeyWaiting();
}

char ReadKey(Where where) {
    text::Keyboard::Key key{};
    if (!NextKey(key, where)) RunTimeError(ReadFault, where);
    return static_cast<char>(key.code);
}

void UseDevices(std::unique_ptr<Output> output, text::KeySource* input) {
    State& s = S();
    s.inRegistration.Remove();
    s.out = std::move(output);
    s.in = input;
    if (s.in) s.inRegistration = Kb().AddSource(s.in);
    s.line.clear();
    s.pos = 0;
    s.haveLine = false;
    s.column = 0;
    s.stopping = false;
    s.echoSuppressed = false;
    s.echo.clear();
    s.readEnd = ReadEnd::AtLineEnd;
    s.taker = nullptr;
}


void Prepare() {
    if (!S().out) UseStandardStreams();
}

void Reset() { UseDevices(nullptr, nullptr); }

}  // namespace text
