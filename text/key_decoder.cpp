#include "text/key_decoder.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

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
        case 'Z': return ScanCode(ExtendedKey::ShiftTab);
        default: return -1;
    }
}

// The keys a terminal sends as ESC [ number ~; -1 for any other number.
int ScanForTilde(int number) {
    switch (number) {
        case 1:
        case 7: return ScanCode(ExtendedKey::Home);
        case 2: return ScanCode(ExtendedKey::Insert);
        case 3: return ScanCode(ExtendedKey::Delete);
        case 4:
        case 8: return ScanCode(ExtendedKey::End);
        case 5: return ScanCode(ExtendedKey::PageUp);
        case 6: return ScanCode(ExtendedKey::PageDown);
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: return ScanCode(FunctionKey(number - 10));  // F1 .. F5
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return ScanCode(FunctionKey(number - 11));  // F6 .. F10
        case 23:
        case 24: return ScanCode(FunctionKey(number - 12));  // F11, F12
        default: return -1;
    }
}

bool IsFinal(unsigned char c) { return c >= 0x40 && c <= 0x7e; }
// Parameter and intermediate bytes of a control sequence.
bool IsParameter(unsigned char c) { return c >= 0x20 && c <= 0x3f; }
// A control character other than Escape, or Delete.
bool IsControl(unsigned char c) { return (c < 0x20 && c != Esc) || c == 0x7f; }
// The keys that get through wherever they come: Enter and Ctrl-C.
bool IsWayOut(unsigned char c) { return c == '\r' || c == '\n' || c == Keyboard::CtrlC; }
constexpr unsigned char Bell = 0x07;
// The 8-bit forms of the introducers and of the string terminator.
constexpr unsigned char Dcs8 = 0x90, Sos8 = 0x98, Csi8 = 0x9b, St8 = 0x9c, Osc8 = 0x9d, Pm8 = 0x9e, Apc8 = 0x9f;
// The strings' kinds, by the byte after ESC that begins them.
bool IsStringKind(unsigned char c) { return c == 'P' || c == ']' || c == '_' || c == 'X' || c == '^'; }

// The continuation bytes a UTF-8 lead byte announces, or 0.
int Utf8Continuations(unsigned char c) {
    if (c >= 0xc2 && c <= 0xdf) return 1;
    if (c >= 0xe0 && c <= 0xef) return 2;
    if (c >= 0xf0 && c <= 0xf4) return 3;
    return 0;
}

// Whether a control sequence is a mouse report in the SGR form: its
// parameters begin with '<', its final is 'M' or 'm'.
bool IsMouseReport(const std::string& parameters, char final) {
    return (final == 'M' || final == 'm') && !parameters.empty() && parameters[0] == '<';
}

// The three numbers of a mouse report's parameters ("<b;x;y"), or false.
bool ReadMouseReport(const std::string& parameters, char final, MouseReport& report) {
    int numbers[3] = {0, 0, 0};
    int at = 0;
    bool digits = false;
    for (std::size_t k = 1; k < parameters.size(); ++k) {
        const char c = parameters[k];
        if (c >= '0' && c <= '9') {
            if (numbers[at] < 100000) numbers[at] = numbers[at] * 10 + (c - '0');
            digits = true;
        } else if (c == ';' && at < 2 && digits) {
            ++at;
            digits = false;
        } else {
            return false;
        }
    }
    if (at != 2 || !digits) return false;
    report = {numbers[0], numbers[1], numbers[2], final == 'm'};
    return true;
}

// Whether `text` is a number of one to three digits.
bool IsShortNumber(std::string_view text) {
    return !text.empty() && text.size() <= 3 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether parameters are a key's: a number and a modifier before ~ (such as
// 15 or 15;5), none or 1 and a modifier before a letter (such as 1;5 of
// Ctrl-Right). A cursor position report (row;column R) is no F3.
bool KeyParameters(std::string_view parameters, char final) {
    const auto semicolon = parameters.find(';');
    const std::string_view first = parameters.substr(0, semicolon);
    if (semicolon != std::string_view::npos) {
        const std::string_view modifier = parameters.substr(semicolon + 1);
        if (!IsShortNumber(modifier) || std::atoi(std::string(modifier).c_str()) > 16) return false;
        if (final != '~') return first == "1";
    }
    return final == '~' ? IsShortNumber(first) : parameters.empty();
}

// The scan code of the key that a control sequence is, or -1.
int ScanForSequence(const std::string& parameters, char final) {
    if (!KeyParameters(parameters, final)) return -1;
    return final == '~' ? ScanForTilde(std::atoi(parameters.c_str())) : ScanForFinal(final);
}

// How the bytes after ESC [ M read as UTF-8 characters (the 1005 form): three
// whole characters, fewer so far, or bytes that are no such characters.
enum class Utf8Units { Complete, Incomplete, Invalid };

// The values of the characters in `bytes`: a byte below 0x80 (NUL too, which
// a terminal sends for a coordinate past its limit), or a lead byte of two
// and its continuation.
Utf8Units ReadUtf8Units(std::string_view bytes, int (&values)[3]) {
    std::size_t at = 0;
    for (int& value : values) {
        if (at == bytes.size()) return Utf8Units::Incomplete;
        const auto lead = static_cast<unsigned char>(bytes[at++]);
        if (lead < 0x80) {
            value = lead;
            continue;
        }
        if (lead < 0xc2 || lead > 0xdf) return Utf8Units::Invalid;
        if (at == bytes.size()) return Utf8Units::Incomplete;
        const auto next = static_cast<unsigned char>(bytes[at++]);
        if ((next & 0xc0) != 0x80) return Utf8Units::Invalid;
        value = ((lead & 0x1f) << 6) | (next & 0x3f);
    }
    return at == bytes.size() ? Utf8Units::Complete : Utf8Units::Invalid;
}

// A report from its three values (each with 32 added; below 33 a coordinate
// the terminal could not give).
MouseReport OlderMouseReport(const int (&values)[3]) {
    MouseReport report;
    report.button = std::max(0, values[0] - 32);
    report.column = values[1] > 32 ? values[1] - 32 : 0;
    report.row = values[2] > 32 ? values[2] - 32 : 0;
    report.released = (report.button & 0x63) == 3;  // "released", no motion, no wheel
    return report;
}

// A byte that no mouse report in the older forms holds.
bool OutsideMouseBytes(unsigned char c) { return c != 0 && c < 0x20; }

}  // namespace

TerminalKeyDecoder& StandardInputDecoder() {
    static TerminalKeyDecoder decoder;
    return decoder;
}

void TerminalKeyDecoder::Reset() {
    state_ = State::Ground;
    text_.clear();
    mouse_.clear();
    overlong_ = broken_ = false;
    introducer_ = kind_ = 0;
    utf8Left_ = 0;
    late_ = false;
    utf8Reports_ = false;
    last_ = {};
    awaiting_ = detecting_ = false;
}

void TerminalKeyDecoder::ExpectReplies(Clock::time_point sent) {
    awaiting_ = detecting_ = true;
    awaitedUntil_ = sent + RepliesAwaited;
}

bool TerminalKeyDecoder::Awaited() const { return awaiting_ && last_ + Pause < awaitedUntil_; }

void TerminalKeyDecoder::Begin(State s, unsigned char introducer, unsigned char kind) {
    state_ = s;
    text_.clear();
    overlong_ = broken_ = false;
    introducer_ = introducer;
    kind_ = kind;
    utf8Left_ = 0;
}

// Back to the ground: what had begun is over (decided, or dropped).
void TerminalKeyDecoder::End() {
    state_ = State::Ground;
    late_ = false;
    mouse_.clear();
}

// A byte that cannot belong to the late rest of a sequence: the user's key,
// which ends it (dropped) and is read as it is.
void TerminalKeyDecoder::EndLate(unsigned char c, Keyboard& kb) {
    End();
    Step(c, kb);
}

void TerminalKeyDecoder::Append(unsigned char c, std::size_t limit) {
    if (text_.size() < limit) text_.push_back(static_cast<char>(c));
    else overlong_ = true;
}

void TerminalKeyDecoder::Key(unsigned char c, Keyboard& kb) {
    kb.Push(c, true);
    if (!detecting_) awaiting_ = false;  // typed after the terminal had answered whatever it answers
}

// A control character inside a sequence or a string: the reply is spoilt, and
// only the way out is a key.
void TerminalKeyDecoder::Inside(unsigned char control, Keyboard& kb) {
    broken_ = true;
    if (IsWayOut(control)) Key(control == '\n' ? '\r' : control, kb);
}

bool TerminalKeyDecoder::Pending() const {
    if (state_ == State::Ground) return false;
    return !late_ || X10Whole();
}

std::optional<TerminalKeyDecoder::Clock::time_point> TerminalKeyDecoder::Deadline() const {
    if (!Pending()) return std::nullopt;
    return last_ + Pause;
}

void TerminalKeyDecoder::Feed(const unsigned char* bytes, std::size_t size, Keyboard& kb, Clock::time_point arrived) {
    if (const auto due = Deadline(); due && arrived >= *due) Flush(kb);
    if (late_ && arrived >= last_ + RestAwaited) GiveUpRest(kb);
    last_ = arrived;
    Feed(bytes, size, kb);
}

void TerminalKeyDecoder::Feed(const unsigned char* bytes, std::size_t size, Keyboard& kb) {
    for (std::size_t k = 0; k < size; ++k) Step(bytes[k], kb);
}

void TerminalKeyDecoder::Flush(Keyboard& kb) {
    if (!Pending()) return;
    switch (state_) {
        case State::Ground: return;
        case State::Escape:
            if (Awaited()) awaiting_ = false;  // a reply's start; an Escape after it is a key
            else kb.Push(Esc, true);
            late_ = true;  // the rest of a reply may still come
            return;
        case State::Ss3:
            if (!Awaited()) {
                kb.Push(Esc, true);
                kb.Push('O', true);
            }
            End();
            return;
        case State::Csi:
        case State::String:
            // An introducer alone: a reply's start, or Alt and a key of no
            // use here; no key either way.
            if (text_.empty() && Awaited()) awaiting_ = false;
            late_ = true;
            return;
        case State::StringEscape: late_ = true; return;
        case State::MouseBytes:
            if (X10Whole()) FinishMouseBytes(kb);
            else late_ = true;
            return;
    }
}

void TerminalKeyDecoder::Settle(Keyboard& kb) {
    while (Pending()) Flush(kb);  // each decision leaves less pending
    GiveUpRest(kb);
}

// The late rest of a sequence has stopped coming: three bytes after ESC [ M
// are a report of single bytes, anything else is dropped.
void TerminalKeyDecoder::GiveUpRest(Keyboard& kb) {
    if (state_ == State::MouseBytes) FinishMouseBytes(kb);
    else End();
}

// Three bytes after ESC [ M are a report of single bytes once the decoder's
// wait passes, unless the terminal has sent UTF-8 reports: then the rest of
// one may still come.
bool TerminalKeyDecoder::X10Whole() const { return state_ == State::MouseBytes && mouse_.size() >= 3 && !utf8Reports_; }

void TerminalKeyDecoder::FinishCsi(char final, Keyboard& kb) {
    const bool late = late_;
    End();
    if (final == 'c' && !text_.empty() && text_[0] == '?') awaiting_ = false;  // the attributes, the last reply
    if (overlong_ || broken_) return;
    if (IsMouseReport(text_, final)) {
        MouseReport report;
        if (mouseSink_ && ReadMouseReport(text_, final, report)) mouseSink_(report);
        return;
    }
    // A key's bytes come at once: a sequence completed after a pause is the
    // rest of a reply.
    const int scan = late ? -1 : ScanForSequence(text_, final);
    if (scan >= 0) {
        kb.PushExtended(static_cast<std::uint8_t>(scan), true);
        if (!detecting_) awaiting_ = false;
    } else if (sink_) {
        sink_({TerminalReply::Kind::ControlSequence, text_, final});
    }
    // Sequences of no key that the program knows are dropped whole.
}

void TerminalKeyDecoder::FinishString() {
    End();
    if (!overlong_ && !broken_ && kind_ == '_' && sink_) sink_({TerminalReply::Kind::CommandString, text_, 0});
}

// The bytes after ESC [ M once no more of them belong together: three single
// bytes (X10) make the report, and what came after them is read again.
void TerminalKeyDecoder::FinishMouseBytes(Keyboard& kb) {
    const std::string bytes = mouse_;
    End();
    if (bytes.size() < 3) return;  // cut off: dropped
    const int values[3] = {static_cast<unsigned char>(bytes[0]), static_cast<unsigned char>(bytes[1]),
                           static_cast<unsigned char>(bytes[2])};
    if (mouseSink_) mouseSink_(OlderMouseReport(values));
    for (std::size_t k = 3; k < bytes.size(); ++k) Step(static_cast<unsigned char>(bytes[k]), kb);
}

void TerminalKeyDecoder::Ground(unsigned char c, Keyboard& kb) {
    if (utf8Left_ > 0 && c >= 0x80 && c <= 0xbf) {  // inside a character: never an 8-bit control
        --utf8Left_;
        Key(c, kb);
        return;
    }
    utf8Left_ = Utf8Continuations(c);
    late_ = false;
    switch (c) {
        case Esc: state_ = State::Escape; return;
        case Csi8: Begin(State::Csi, 0, 0); return;
        case Dcs8: Begin(State::String, 0, 'P'); return;
        case Osc8: Begin(State::String, 0, ']'); return;
        case Apc8: Begin(State::String, 0, '_'); return;
        case Sos8: Begin(State::String, 0, 'X'); return;
        case Pm8: Begin(State::String, 0, '^'); return;
        case 127: Key(8, kb); return;
        case '\n': Key('\r', kb); return;
        default: Key(c, kb); return;
    }
}

void TerminalKeyDecoder::AfterEscape(unsigned char c, Keyboard& kb) {
    if (c == '[') {
        Begin(State::Csi, c, 0);
    } else if (IsStringKind(c)) {
        Begin(State::String, c, c);
    } else if (late_) {
        // After an Escape decided by the pause, only a reply's rest goes on.
        End();
        Ground(c, kb);
    } else if (c == 'O') {
        Begin(State::Ss3, c, 0);
    } else if (c == Esc) {
        Key(Esc, kb);  // the first of two Escapes is a key; the second may begin a sequence
        state_ = State::Escape;
    } else {
        // Escape followed by an ordinary key: both are keys.
        Key(Esc, kb);
        End();
        Ground(c, kb);
    }
}

// Inside a control sequence (after Esc [ or CSI).
void TerminalKeyDecoder::InCsi(unsigned char c, Keyboard& kb) {
    if (IsParameter(c)) {
        Append(c, MaxParameters);
    } else if (c == 'M' && text_.empty()) {
        state_ = State::MouseBytes;  // a mouse report's three values follow
        mouse_.clear();
    } else if (IsFinal(c)) {
        FinishCsi(static_cast<char>(c), kb);
    } else if (c == Esc) {
        state_ = State::Escape;  // a new sequence: what came of this one is dropped
        late_ = false;
    } else if (IsControl(c) && !late_) {
        Inside(c, kb);
    } else {
        // Not a sequence after all (a key after its late rest, a byte of no
        // sequence): what came of it is dropped.
        EndLate(c, kb);
    }
}

// After Esc O: a final byte is a key of the application keypad.
void TerminalKeyDecoder::InSs3(unsigned char c, Keyboard& kb) {
    End();
    if (IsFinal(c)) {
        const int scan = ScanForFinal(static_cast<char>(c));
        if (scan >= 0) {
            kb.PushExtended(static_cast<std::uint8_t>(scan), true);
            if (!detecting_) awaiting_ = false;
        }
    } else {
        Ground(c, kb);
    }
}

// Inside a command string (DCS, OSC, APC, SOS, PM).
void TerminalKeyDecoder::InString(unsigned char c, Keyboard& kb) {
    if (c == Esc) {
        state_ = State::StringEscape;  // its end, or a key's sequence: decided by what follows
        late_ = false;
    } else if (c == Bell || (c == St8 && utf8Left_ == 0)) {
        FinishString();
    } else if (IsControl(c)) {
        if (late_) EndLate(c, kb);
        else Inside(c, kb);
    } else {
        // The body; a UTF-8 character in it may hold any byte from 0x80 on.
        if (utf8Left_ > 0 && c >= 0x80 && c <= 0xbf) --utf8Left_;
        else utf8Left_ = Utf8Continuations(c);
        Append(c, MaxCommandString);
    }
}

// After an Escape inside a command string: its end, or the string broken off.
void TerminalKeyDecoder::InStringEscape(unsigned char c, Keyboard& kb) {
    if (c == '\\') {
        FinishString();
    } else if (c == '[' || c == 'O' || IsStringKind(c)) {
        state_ = State::Escape;
        AfterEscape(c, kb);  // a new sequence begins: the string was broken off
    } else if (c == Esc) {
        state_ = State::Escape;  // so was it here
        late_ = false;
    } else if (late_) {
        EndLate(c, kb);  // the string's rest stopped at its Escape
    } else if (IsControl(c)) {
        Inside(c, kb);  // spoilt; its end may still follow
    } else {
        // Not its end: the string is spoilt and goes on to its end.
        state_ = State::String;
        broken_ = true;
    }
}

// The three values after ESC [ M: single bytes, or UTF-8 characters where
// the bytes that come together are such characters.
void TerminalKeyDecoder::InMouse(unsigned char c, Keyboard& kb) {
    if (OutsideMouseBytes(c)) {
        FinishMouseBytes(kb);  // three bytes before it are a report; fewer are dropped
        Step(c, kb);
        return;
    }
    mouse_.push_back(static_cast<char>(c));
    int values[3] = {0, 0, 0};
    switch (ReadUtf8Units(mouse_, values)) {
        case Utf8Units::Complete:
            if (mouse_.size() > 3) utf8Reports_ = true;  // a character of two bytes: no X10 report
            End();
            if (mouseSink_) mouseSink_(OlderMouseReport(values));
            return;
        case Utf8Units::Invalid:
            if (mouse_.size() >= 3) FinishMouseBytes(kb);
            return;
        case Utf8Units::Incomplete: return;  // three single bytes wait for the pause
    }
}

void TerminalKeyDecoder::Step(unsigned char c, Keyboard& kb) {
    switch (state_) {
        case State::Ground: Ground(c, kb); break;
        case State::Escape: AfterEscape(c, kb); break;
        case State::Csi: InCsi(c, kb); break;
        case State::Ss3: InSs3(c, kb); break;
        case State::String: InString(c, kb); break;
        case State::StringEscape: InStringEscape(c, kb); break;
        case State::MouseBytes: InMouse(c, kb); break;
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
