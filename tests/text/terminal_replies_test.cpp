// The terminal's replies against the keys typed around them, on a clock of
// the test's own: every form a terminal sends, of every final byte, whole,
// cut off, split, spoilt by a control character and late, never becomes
// keys, nor do mouse reports of every form, which reach their sink; the keys
// a keyboard sends stay what they are, and its ways out get through.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/typing.h"
#include "text/key_decoder.h"
#include "text/keyboard.h"

namespace {

using Clock = text::TerminalKeyDecoder::Clock;
using std::chrono::milliseconds;

// A terminal's input as the console reads it: bytes at given moments, and the
// decoder's wait looked at as the console looks at it.
class Input {
public:
    Input() {
        decoder_.SetReplySink([this](const text::TerminalReply& r) {
            replies_.push_back(r.kind == text::TerminalReply::Kind::CommandString
                                   ? "string " + std::string(r.text)
                                   : std::string(1, r.final) + " " + std::string(r.text));
        });
    }
    // The queries go out now; the detection waits `detectionMs`.
    void Queries(int detectionMs = 200) {
        decoder_.ExpectReplies(now_);
        detectionEnd_ = now_ + milliseconds(detectionMs);
        detecting_ = true;
    }
    // `bytes` arrive `afterMs` after the last event.
    void Send(std::string_view bytes, int afterMs = 0) {
        Pass(afterMs);
        decoder_.Feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), kb_, now_);
    }
    // Time passes with nothing to read; what is due is decided.
    void Pass(int ms) {
        const auto until = now_ + milliseconds(ms);
        for (;;) {
            const auto due = decoder_.Deadline();
            if (!due && !detecting_) break;
            const auto next = detecting_ && (!due || detectionEnd_ < *due) ? detectionEnd_ : *due;
            if (next > until) break;
            now_ = std::max(now_, next);
            if (detecting_ && next == detectionEnd_) {
                decoder_.DetectionOver();
                detecting_ = false;
            } else {
                decoder_.Flush(kb_);
            }
        }
        now_ = until;
    }
    // The keys so far: an extended key as 0 and its scan code.
    std::string Keys() {
        Pass(1000);
        std::string keys;
        while (!kb_.Empty()) keys += static_cast<char>(kb_.Take().code);
        return keys;
    }
    // The replies given to the decoder's sink: "string " and a command
    // string's body, or a control sequence's final, a blank and its parameters.
    const std::vector<std::string>& Replies() const { return replies_; }
    bool Break() const { return kb_.BreakRequested(); }
    bool Awaiting() const { return decoder_.AwaitingReplies(); }
    text::TerminalKeyDecoder& Decoder() { return decoder_; }

private:
    text::TerminalKeyDecoder decoder_;
    text::Keyboard kb_;
    Clock::time_point now_{std::chrono::hours(1)};
    Clock::time_point detectionEnd_{};
    bool detecting_ = false;
    std::vector<std::string> replies_;
};

struct Form {
    std::string name;
    std::string bytes;
    std::size_t introducer;  // the bytes that begin it: ESC and one, or one of 8 bits
    bool string;             // a string (ended by ST or BEL), not a control sequence
    std::string reply = "";  // what the reply sink is given (as Input::Replies has it), if anything
};

void PrintTo(const Form& f, std::ostream* os) { *os << f.name; }

// A reply of every final byte, as a cursor position report has it (the same
// parameters): of the finals of keys too, none of which has such parameters.
std::vector<Form> EveryFinal() {
    std::vector<Form> forms;
    for (int final = 0x40; final <= 0x7e; ++final) {
        const std::string f(1, static_cast<char>(final));
        forms.push_back({"Final" + std::to_string(final), "\x1b[12;40" + f, 2, false, f + " 12;40"});
    }
    return forms;
}

const std::vector<Form> Forms = [] {
    std::vector<Form> forms = {
        {"Attributes", "\x1b[?62;4c", 2, false, "c ?62;4"},
        {"AttributesOfAVt220", "\x1b[?62;22c", 2, false, "c ?62;22"},
        {"Attributes8Bit", "\x9b?62;4c", 1, false, "c ?62;4"},
        {"TextAreaPixels", "\x1b[4;480;640t", 2, false, "t 4;480;640"},
        {"CursorPosition", "\x1b[12;40R", 2, false, "R 12;40"},
        {"Status", "\x1b[0n", 2, false, "n 0"},
        {"DeviceControl", "\x1bP1$r0m\x1b\\", 2, true},
        {"DeviceControl8Bit",
         "\x90"
         "1$r0m\x9c",
         1, true},
        {"OperatingSystemBel", "\x1b]11;rgb:0000/0000/0000\x07", 2, true},
        {"OperatingSystemSt", "\x1b]11;rgb:0000/0000/0000\x1b\\", 2, true},
        {"OperatingSystem8Bit",
         "\x9d"
         "11;rgb:0000/0000/0000\x9c",
         1, true},
        {"ApplicationProgram", "\x1b_Gi=31;OK\x1b\\", 2, true, "string Gi=31;OK"},
        {"ApplicationProgramBel", "\x1b_Gi=31;OK\x07", 2, true, "string Gi=31;OK"},
        {"ApplicationProgram8Bit", "\x9fGi=31;OK\x9c", 1, true, "string Gi=31;OK"},
        {"StartOfString", "\x1bXsome text\x1b\\", 2, true},
        {"StartOfString8Bit", "\x98some text\x9c", 1, true},
        {"PrivacyMessage", "\x1b^some text\x1b\\", 2, true},
        {"PrivacyMessage8Bit",
         "\x9e"
         "some text\x9c",
         1, true},
        // The mouse, reported in the SGR form: moved, a button down, one up.
        {"MouseMoved", "\x1b[<35;12;7M", 2, false},
        {"MouseButtonDown", "\x1b[<0;250;60M", 2, false},
        {"MouseButtonUp", "\x1b[<0;1;1m", 2, false},
    };
    for (Form& f : EveryFinal()) forms.push_back(std::move(f));
    return forms;
}();

// Where the reply arrives: at a prompt with no query out, during the
// detection's wait, or after it (10 ms, 250 ms or 2 s after the queries).
struct Moment {
    const char* name;
    bool queries;
    int afterMs;
};

const std::vector<Moment> Moments = {
    {"AtAPrompt", false, 0},
    {"AtTheDetection", true, 10},
    {"After250ms", true, 250},
    {"After2s", true, 2000},
};

// The user's keys, typed well after the reply.
constexpr std::string_view Typed = "1\r";
constexpr int TypedAfterMs = 400;

class ReplyForms : public testing::TestWithParam<Form> {};

// What the reply sink is to be given of a form: the reply once, or nothing.
std::vector<std::string> Reply(const Form& f) {
    if (f.reply.empty()) return {};
    return {f.reply};
}

TEST_P(ReplyForms, WholeAreNoKeys) {
    const Form& f = GetParam();
    for (const Moment& m : Moments) {
        Input in;
        if (m.queries) in.Queries();
        in.Send(f.bytes, m.afterMs);
        in.Send(Typed, TypedAfterMs);
        EXPECT_EQ(in.Keys(), Typed) << m.name;
        EXPECT_EQ(in.Replies(), Reply(f)) << m.name;
    }
}

// Two replies in one read, and one after the other in reads of one byte.
TEST_P(ReplyForms, OneAfterAnotherAndByteByByte) {
    const Form& f = GetParam();
    Input in;
    in.Send(f.bytes + "\x1b[?62;4c" + f.bytes);
    for (const char c : f.bytes) in.Send(std::string(1, c), 1);
    in.Send(Typed, TypedAfterMs);
    EXPECT_EQ(in.Keys(), Typed);
}

// Cut off at every byte, the rest never coming: the user's keys once the
// decoder has given the rest up are the keys. Sooner, they go on with the
// sequence begun, up to the Enter that ends it; after an Escape (alone, or
// the one of a string's ST) they are keys. Only where no reply is awaited is
// an ESC on its own the Escape key (which a line prompt keeps out of its
// line).
TEST_P(ReplyForms, CutOffAtEveryByte) {
    const Form& f = GetParam();
    const int givenUpMs = static_cast<int>(text::TerminalKeyDecoder::RestAwaited.count()) + 100;
    for (const Moment& m : Moments)
        for (const int typedMs : {TypedAfterMs, givenUpMs})
            for (std::size_t cut = 1; cut < f.bytes.size(); ++cut) {
                Input in;
                if (m.queries) in.Queries();
                in.Send(f.bytes.substr(0, cut), m.afterMs);
                in.Send(Typed, typedMs);
                const bool escapeKey = !m.queries && cut == 1 && f.introducer == 2;  // ESC alone
                const bool goesOn = typedMs < givenUpMs && f.bytes[cut - 1] != '\x1b';
                EXPECT_EQ(in.Keys(), (escapeKey ? "\x1b" : "") + std::string(goesOn ? "\r" : Typed))
                    << m.name << ", cut after " << cut << ", typed " << typedMs << " ms later";
            }
}

// The pauses between the pieces of a reply: none (pieces of one read after
// another), shorter than the decoder's wait, and longer, up to a second.
constexpr int Gaps[] = {0, 20, 50, 70, 100, 500, 1000};

// Split at every byte, the rest after each gap: still one reply, whatever
// its final, no key. Only an ESC alone followed by the decoder's wait, where
// no reply is awaited, is the Escape key.
TEST_P(ReplyForms, SplitAtEveryByte) {
    const Form& f = GetParam();
    for (const Moment& m : Moments)
        for (const int gapMs : Gaps)
            for (std::size_t cut = 1; cut < f.bytes.size(); ++cut) {
                Input in;
                if (m.queries) in.Queries();
                in.Send(f.bytes.substr(0, cut), m.afterMs);
                in.Send(f.bytes.substr(cut), gapMs);
                in.Send(Typed, TypedAfterMs);
                const bool escapeKey = !m.queries && cut == 1 && f.introducer == 2 && gapMs >= 30;  // ESC alone
                EXPECT_EQ(in.Keys(), (escapeKey ? "\x1b" : "") + std::string(Typed))
                    << m.name << ", split after " << cut << ", " << gapMs << " ms";
                EXPECT_EQ(in.Replies(), Reply(f)) << m.name << ", split after " << cut << ", " << gapMs << " ms";
            }
}

// Each byte after the introducer in a piece of its own, each after the same
// gap: one reply, no key.
TEST_P(ReplyForms, InPiecesOfOneByte) {
    const Form& f = GetParam();
    for (const Moment& m : Moments)
        for (const int gapMs : Gaps) {
            Input in;
            if (m.queries) in.Queries();
            in.Send(f.bytes.substr(0, f.introducer), m.afterMs);
            for (std::size_t at = f.introducer; at < f.bytes.size(); ++at) in.Send(f.bytes.substr(at, 1), gapMs);
            in.Send(Typed, TypedAfterMs);
            EXPECT_EQ(in.Keys(), Typed) << m.name << ", " << gapMs << " ms";
            EXPECT_EQ(in.Replies(), Reply(f)) << m.name << ", " << gapMs << " ms";
        }
}

// A control character inside, at every place after the introducer: the reply
// is dropped whole with it. (BEL ends a string, so it is only inside a
// control sequence.)
TEST_P(ReplyForms, AControlCharacterInsideLeaksNothing) {
    const Form& f = GetParam();
    std::vector<char> controls = {'\0', '\t', '\b', '\x01', '\x1a', '\x1c', '\x7f'};
    if (!f.string) controls.push_back('\a');
    for (const Moment& m : Moments)
        for (const char control : controls)
            for (std::size_t at = f.introducer; at < f.bytes.size(); ++at) {
                Input in;
                if (m.queries) in.Queries();
                std::string bytes = f.bytes;
                bytes.insert(at, 1, control);
                in.Send(bytes, m.afterMs);
                in.Send(Typed, TypedAfterMs);
                EXPECT_EQ(in.Keys(), Typed) << m.name << ", " << int(control) << " before byte " << at;
            }
}

// Enter and Ctrl-C are keys wherever they come, inside a reply too (the
// user's way out); nothing else of the reply is.
TEST_P(ReplyForms, EnterAndCtrlCInsideAreKeysAndNothingElse) {
    const Form& f = GetParam();
    for (const char key : {'\r', '\n', '\x03'})
        for (std::size_t at = f.introducer; at < f.bytes.size(); ++at) {
            Input in;
            std::string bytes = f.bytes;
            bytes.insert(at, 1, key);
            in.Send(bytes);
            EXPECT_EQ(in.Keys(), std::string(1, key == '\n' ? '\r' : key)) << int(key) << " before byte " << at;
        }
}

INSTANTIATE_TEST_SUITE_P(TerminalReplies, ReplyForms, testing::ValuesIn(Forms),
                         [](const auto& info) { return info.param.name; });

// Mouse reports reach the mouse's sink with their numbers, whole or split at
// any byte after an Escape (the rest after the decoder's wait; an Escape
// alone before the wait is the Escape key, as ever), and none
// while no sink is set; a sequence like one that is not (no '<', a number
// missing) reaches it not.
TEST(TerminalReplies, MouseReportsReachTheirSink) {
    const std::string report = "\x1b[<35;12;7M\x1b[<0;640;200m";
    for (std::size_t cut = 2; cut <= report.size(); ++cut)
        for (const int gapMs : {0, 70, 1000}) {
            if (report[cut - 1] == '\x1b' && gapMs > 0) continue;
            Input in;
            std::vector<text::MouseReport> got;
            in.Decoder().SetMouseSink([&](const text::MouseReport& r) { got.push_back(r); });
            in.Send(report.substr(0, cut));
            in.Send(report.substr(cut), gapMs);
            in.Send(Typed, TypedAfterMs);
            EXPECT_EQ(in.Keys(), Typed) << "split after " << cut << ", " << gapMs << " ms";
            ASSERT_EQ(got.size(), 2u) << "split after " << cut << ", " << gapMs << " ms";
            EXPECT_EQ(got[0].button, 35);
            EXPECT_EQ(got[0].column, 12);
            EXPECT_EQ(got[0].row, 7);
            EXPECT_FALSE(got[0].released);
            EXPECT_EQ(got[1].button, 0);
            EXPECT_EQ(got[1].column, 640);
            EXPECT_EQ(got[1].row, 200);
            EXPECT_TRUE(got[1].released);
        }
    for (const char* other : {"\x1b[35;12;7M", "\x1b[<35;12M", "\x1b[<35;;7M", "\x1b[<35;12;7;1M"}) {
        Input in;
        int reports = 0;
        in.Decoder().SetMouseSink([&](const text::MouseReport&) { ++reports; });
        in.Send(other);
        EXPECT_EQ(reports, 0) << other + 1;
    }
}

// A mouse report in the older forms: ESC [ M and the button, column and row,
// each with 32 added, as one byte (X10) or a UTF-8 character (1005); 0 (NUL)
// for a coordinate past the form's limit.
std::string OlderReport(int button, int column, int row, bool utf8) {
    std::string bytes = "\x1b[M";
    for (const int value : {button, column, row}) {
        const int code = value + 32;
        if (value < 0) {
            bytes += '\0';
        } else if (!utf8 || code < 0x80) {
            bytes += static_cast<char>(code);
        } else {
            bytes += static_cast<char>(0xc0 | (code >> 6));
            bytes += static_cast<char>(0x80 | (code & 0x3f));
        }
    }
    return bytes;
}

std::string Cell(const text::MouseReport& r) {
    return std::to_string(r.button) + "@" + std::to_string(r.column) + "," + std::to_string(r.row);
}

// X10 reports at every column and row to 223, and UTF-8 ones at every
// column and row to 2015 (the rest of a row or a column at a few others),
// each row or column of them in one read as a terminal sends them while the
// mouse moves: each reaches the mouse's sink with its cell, none is a key;
// with no sink (at the menu, at a prompt) they are dropped all the same.
TEST(TerminalReplies, OlderMouseReportsAtEveryCell) {
    const auto check = [](bool utf8, int limit, const std::vector<int>& others, bool sink) {
        for (int line = 1; line <= limit; ++line)
            for (const bool byRow : {true, false}) {
                Input in;
                std::vector<std::string> got, want;
                if (sink) in.Decoder().SetMouseSink([&](const text::MouseReport& r) { got.push_back(Cell(r)); });
                std::string bytes;
                const auto add = [&](int across) {
                    const int column = byRow ? across : line, row = byRow ? line : across;
                    const int button = (across + line) % 2 ? 35 : 0;  // moved, or a button down
                    bytes += OlderReport(button, column, row, utf8);
                    if (sink)
                        want.push_back(std::to_string(button) + "@" + std::to_string(column) + "," +
                                       std::to_string(row));
                };
                if (line <= 223 || !utf8)
                    for (int across = 1; across <= (utf8 ? 2015 : 223); ++across) add(across);
                else
                    for (const int across : others) add(across);
                in.Send(bytes);
                in.Send(Typed, TypedAfterMs);
                ASSERT_EQ(in.Keys(), Typed) << (utf8 ? "UTF-8" : "X10") << (byRow ? ", row " : ", column ") << line;
                ASSERT_EQ(got, want) << (utf8 ? "UTF-8" : "X10") << (byRow ? ", row " : ", column ") << line;
            }
    };
    check(false, 223, {}, true);
    check(true, 2015, {1, 94, 95, 96, 97, 160, 223, 224, 1000, 2015}, true);
    check(false, 223, {}, false);
}

// One report of each form split at every byte, the rest after each gap (an
// ESC alone, where its wait passes, is the Escape key as ever): one report,
// no key. Past the form's limit (NUL) the coordinate is 0. Single bytes that
// begin UTF-8 characters are a report of single bytes once the wait has
// passed, where the terminal has sent no UTF-8 report before; after one, the
// rest of a UTF-8 report is awaited whatever pause it comes after.
TEST(TerminalReplies, OlderMouseReportsInPieces) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string cell;
        bool utf8;  // a UTF-8 report (1005) comes first
    };
    const std::string before = OlderReport(32, 300, 1, true);
    const Case cases[] = {
        {"X10", OlderReport(35, 12, 7, false), "35@12,7", false},
        {"X10HighColumn", OlderReport(35, 150, 100, false), "35@150,100", false},
        {"X10AlsoUtf8", OlderReport(35, 170, 100, false), "35@170,100", false},
        {"X10Corner", OlderReport(0, 223, 223, false), "0@223,223", false},
        {"X10PastItsLimit", OlderReport(35, -1, 7, false), "35@0,7", false},
        {"Utf8", OlderReport(35, 150, 100, true), "35@150,100", true},
        {"Utf8Corner", OlderReport(3, 2015, 2015, true), "3@2015,2015", true},
        {"Utf8PastItsLimit", OlderReport(35, 1000, -1, true), "35@1000,0", true},
    };
    for (const Case& c : cases)
        for (const int gapMs : Gaps)
            for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
                Input in;
                std::vector<std::string> got;
                in.Decoder().SetMouseSink([&](const text::MouseReport& r) { got.push_back(Cell(r)); });
                if (c.utf8) in.Send(before);
                in.Send(c.bytes.substr(0, cut), 100);
                in.Send(c.bytes.substr(cut), gapMs);
                in.Send(Typed, TypedAfterMs);
                const bool escapeKey = cut == 1 && gapMs >= 30;
                EXPECT_EQ(in.Keys(), (escapeKey ? "\x1b" : "") + std::string(Typed))
                    << c.name << ", split after " << cut << ", " << gapMs << " ms";
                std::vector<std::string> want = {c.cell};
                if (c.utf8) want.insert(want.begin(), "32@300,1");
                EXPECT_EQ(got, want) << c.name << ", split after " << cut << ", " << gapMs << " ms";
            }
    // Cut off before its three values: dropped, and what the user types after
    // the wait for its rest is typed.
    for (const Case& c : cases)
        for (std::size_t cut = 3; cut < 6; ++cut) {
            Input in;
            int reports = 0;
            in.Decoder().SetMouseSink([&](const text::MouseReport&) { ++reports; });
            in.Send(c.bytes.substr(0, cut));
            in.Send(Typed, static_cast<int>(text::TerminalKeyDecoder::RestAwaited.count()) + 100);
            EXPECT_EQ(in.Keys(), Typed) << c.name << ", cut after " << cut;
            EXPECT_EQ(reports, 0) << c.name << ", cut after " << cut;
        }
}

// A reply split after its ESC while replies are awaited, at the detection or
// after its wait: the ESC is no Escape key, the rest no typed text.
TEST(TerminalReplies, SplitAfterItsEscapeWhileAwaited) {
    for (const Form& f : Forms) {
        if (f.introducer != 2) continue;
        for (const int atMs : {10, 150, 250, 2000})
            for (const int gapMs : {0, 20, 70, 500}) {
                Input in;
                in.Queries();
                in.Send("\x1b", atMs);
                in.Send(f.bytes.substr(1), gapMs);
                in.Send(Typed, TypedAfterMs);
                EXPECT_EQ(in.Keys(), Typed) << f.name << " at " << atMs << " ms, rest " << gapMs << " ms later";
            }
    }
}

// What a cut-off reply left used to turn the user's next key into more: a
// way out (Enter, Ctrl-C) and a key's sequence are themselves; a printable
// key after an Escape is itself, after a sequence begun it is that
// sequence's late rest (no key).
TEST(TerminalReplies, TheNextKeyAfterACutOffReplyIsItself) {
    struct Case {
        const char* cut;
        bool queries;
        bool begun;  // a sequence or string begun, not an Escape
    };
    for (const Case c :
         {Case{"\x1b", true, false}, Case{"\x1b_Gi=31;OK\x1b", true, false}, Case{"\x1b_Gi=31;OK\x1b", false, false},
          Case{"\x1b[?62;", false, true}, Case{"\x1bP1$r", false, true}})
        for (const std::string_view next : {"\r", "\x03", "x", "\x1b[A", "0\r"}) {
            Input in;
            if (c.queries) in.Queries();
            in.Send(c.cut, 250);
            in.Send(next, 300);
            std::string want(next);
            if (next == "\x1b[A") want = std::string("\0H", 2);
            if (c.begun && next == "x") want = "";
            if (c.begun && next == "0\r") want = "\r";
            EXPECT_EQ(in.Keys(), want) << testing::PrintToString(std::string(c.cut)) << " then "
                                       << testing::PrintToString(std::string(next));
        }
}

// The keys of a keyboard, with and without replies awaited.
struct KeyCase {
    const char* name;
    std::vector<std::pair<int, std::string>> sent;  // after how many ms, what
    std::string keys;
    bool queries = false;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyboardKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyboardKeys, AreWhatTheyWere) {
    const KeyCase& c = GetParam();
    Input in;
    if (c.queries) in.Queries();
    for (const auto& [afterMs, bytes] : c.sent) in.Send(bytes, afterMs);
    EXPECT_EQ(in.Keys(), c.keys);
}

INSTANTIATE_TEST_SUITE_P(
    TerminalReplies, KeyboardKeys,
    testing::Values(
        KeyCase{"Arrows", {{0, "\x1b[A"}, {100, "\x1b[B\x1b[C"}, {100, "\x1b[D"}}, std::string("\0H\0P\0M\0K", 8)},
        KeyCase{"FunctionKeys", {{0, "\x1bOP"}, {100, "\x1b[15~"}, {100, "\x1b[1;5C"}}, std::string("\0;\0?\0M", 6)},
        KeyCase{"ArrowInTwoReadsAtOnce", {{0, "\x1b["}, {5, "A"}}, std::string("\0H", 2)},
        KeyCase{"ArrowsWhileAwaited", {{300, "\x1b[A"}, {100, "\x1b[B"}}, std::string("\0H\0P", 4), true},
        KeyCase{"Escape", {{0, "\x1b"}}, "\x1b"}, KeyCase{"EscapeTwice", {{0, "\x1b"}, {200, "\x1b"}}, "\x1b\x1b"},
        KeyCase{"EscapeThenEnter", {{0, "\x1b"}, {200, "\r"}}, "\x1b\r"},
        KeyCase{"AltAndAKey", {{0, "\x1bx"}}, "\x1bx"}, KeyCase{"AltAndO", {{0, "\x1bO"}}, "\x1bO"},
        KeyCase{"Utf8ContinuationsAreNoControls",
                {{0, "\xc4\x9b\xc5\x90\xe2\x80\x9d"}},
                "\xc4\x9b\xc5\x90\xe2\x80\x9d"},
        KeyCase{"DeleteIsBackspace", {{0, "1\x7f"}}, "1\b"},
        // While replies are awaited, an Escape alone is a reply's start; the
        // next one is a key.
        KeyCase{"EscapeWhileAwaitedThenAgain", {{300, "\x1b"}, {300, "\x1b"}}, "\x1b", true},
        // A key typed after the detection's wait: the terminal has answered
        // whatever it answers, and Escape is a key again.
        KeyCase{"EscapeAfterATypedKey", {{300, "\r"}, {300, "\x1b"}}, "\r\x1b", true},
        // Keys typed during the detection's wait may be ahead of the replies.
        KeyCase{"EscapeAfterAKeyTypedDuringTheDetection", {{50, "\r"}, {300, "\x1b"}, {300, "\x1b"}}, "\r\x1b", true},
        // The attributes reply is the last: replies are no longer awaited.
        KeyCase{"EscapeAfterTheAttributes", {{20, "\x1b[?62;c"}, {300, "\x1b"}}, "\x1b", true},
        KeyCase{"EscapeAfterTheWaitForReplies", {{3100, "\x1b"}}, "\x1b", true},
        // Keys with a modifier: Shift-F1, Ctrl-F5.
        KeyCase{"ModifiedFunctionKeys", {{0, "\x1b[1;2P"}, {100, "\x1b[15;5~"}}, std::string("\0;\0?", 4)},
        // Alt and [ is ESC [ alone: a sequence begun, which the next bytes
        // go on with. The ways out end it and are keys: Enter, Ctrl-C, an
        // Escape (alone: the Escape key), a control key such as Backspace, a
        // key's sequence; a letter ends it as its final, the keys after that
        // are keys; after the wait for its rest, keys are keys.
        KeyCase{"AltBracketThenEnter", {{0, "\x1b["}, {200, "\r"}}, "\r"},
        KeyCase{"AltBracketThenCtrlC", {{0, "\x1b["}, {200, "\x03"}}, "\x03"},
        KeyCase{"AltBracketThenEscape", {{0, "\x1b["}, {200, "\x1b"}}, "\x1b"},
        KeyCase{"AltBracketThenBackspace", {{0, "\x1b["}, {200, "\x7f"}}, "\b"},
        KeyCase{"AltBracketThenUp", {{0, "\x1b["}, {200, "\x1b[A"}}, std::string("\0H", 2)},
        KeyCase{"AltBracketThenALetterThenKeys", {{0, "\x1b["}, {200, "S"}, {200, "s+"}}, "s+"},
        KeyCase{"AltBracketThenDigitsThenEnter", {{0, "\x1b["}, {200, "12"}, {200, "\r"}}, "\r"},
        KeyCase{"AltBracketGivenUp", {{0, "\x1b["}, {2100, "1\r"}}, "1\r"},
        KeyCase{"AltBracketsWaitCountsFromItsLastByte", {{0, "\x1b["}, {1500, "1"}, {1500, "S"}}, ""},
        // Alt and P is ESC P, a device control string begun: its body until
        // a control key ends it.
        KeyCase{"AltPThenTextThenEnter", {{0, "\x1bP"}, {200, "abc"}, {200, "\r"}, {200, "x"}}, "\rx"},
        KeyCase{"AltPThenEscapeTwice", {{0, "\x1bP"}, {200, "\x1b"}, {200, "\x1b"}}, "\x1b"},
        // An Escape alone after a pause is the Escape key as ever; a key's
        // sequence begun after it is a key.
        KeyCase{"EscapeThenUp", {{0, "\x1b"}, {200, "\x1b[A"}}, std::string("\x1b\0H", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

// An untyped Ctrl-C inside a reply is a break at once, as Ctrl-C is anywhere.
TEST(TerminalReplies, CtrlCInsideIsABreak) {
    Input in;
    in.Send("\x1b[?62\x03;4c");
    EXPECT_TRUE(in.Break());
}

// The wait for replies ends with the attributes, and not with a broken
// reply's rest.
TEST(TerminalReplies, AwaitedUntilTheAttributes) {
    Input in;
    in.Queries();
    in.Send("\x1b_Gi=31;OK\x1b\\\x1b[4;480;640t", 10);
    EXPECT_TRUE(in.Awaiting());
    in.Send("\x1b[?62;4c", 5);
    EXPECT_FALSE(in.Awaiting());
}

}  // namespace

// ---- The built program on a pseudo-terminal ------------------------------

namespace {

using support::PtyChild;

// What the terminal sends: pieces, each after a pause of its own (the
// scenario's lateness, not a wait for a result).
struct Piece {
    int afterMs;
    std::string bytes;
};

enum class Where { Menu, CountPrompt, Detection, Screen };

struct PtyCase {
    const char* name;
    Where where;
    std::vector<Piece> pieces;
};

void PrintTo(const PtyCase& c, std::ostream* os) { *os << c.name; }

void SendPieces(PtyChild& p, const std::vector<Piece>& pieces) {
    for (const Piece& piece : pieces) {
        std::this_thread::sleep_for(milliseconds(piece.afterMs));
        ASSERT_TRUE(p.Type(piece.bytes));
    }
    ASSERT_TRUE(p.Idle());
    // A person's next key comes well after the terminal's bytes (within the
    // decoder's wait, it would be taken with them).
    std::this_thread::sleep_for(milliseconds(150));
}

// Option 1 with 5 and 10, typed (at the menu, or from its first question
// on); its lists, then the menu again.
void RunOptionOne(PtyChild& p, bool atTheMenu = true) {
    if (atTheMenu) {
        ASSERT_EQ(support::Choose(support::OnThePty(p), support::SamplingTheorem(5, 10)), "");
    } else {
        p.Type("5\r");
        ASSERT_TRUE(p.Expect("estimate?  "));
        p.Type("10\r");
    }
    ASSERT_TRUE(p.Expect("-0.757 -0.219 \r\n"));
    p.Type("\r");
    ASSERT_TRUE(p.Expect("Option:  "));
}

class RepliesOnAPty : public testing::TestWithParam<PtyCase> {};

// Option 4's screens, one Enter each (the first may be on view already): none
// left early; the menu after them.
void RunOptionFour(PtyChild& p, bool firstShown = false) {
    for (int screen = 1; screen <= 4; ++screen) {
        if (screen > 1 || !firstShown) {
            ASSERT_TRUE(p.Expect("Phase Contrast - screen " + std::to_string(screen) + " of 4"));
        }
        ASSERT_TRUE(p.Idle());
        p.Type("\r");
    }
    ASSERT_TRUE(p.Expect("Option:  "));
}

// No key of the reply reaches the program: option 1 runs with the counts
// typed, option 4 shows its four screens one Enter each (nothing saved, no
// value changed), and the menu takes what is typed at it.
TEST_P(RepliesOnAPty, NoKeyReachesTheProgram) {
    const PtyCase& c = GetParam();
    const support::Scratch scratch;  // where S would save the screen
    const support::StartedIn there(scratch.Path());
    PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    switch (c.where) {
        case Where::Menu:
            SendPieces(p, c.pieces);
            RunOptionOne(p);
            break;
        case Where::CountPrompt:
            p.Type("1\r");
            ASSERT_TRUE(p.Expect("take?  "));
            SendPieces(p, c.pieces);
            RunOptionOne(p, false);
            break;
        case Where::Detection:
            p.Type("4\r");
            ASSERT_TRUE(p.Expect("\x1b[c"));  // the last query
            SendPieces(p, c.pieces);
            RunOptionFour(p);
            RunOptionOne(p);
            break;
        case Where::Screen:
            ASSERT_EQ(support::Choose(support::OnThePty(p), support::GraphicsChoice('4'), "\x1b[?1;2c"), "");
            ASSERT_TRUE(p.Expect("Phase Contrast - screen 1 of 4"));
            ASSERT_TRUE(p.Idle());
            SendPieces(p, c.pieces);
            RunOptionFour(p, true);
            RunOptionOne(p);
            break;
    }
    p.Type("0\r");
    const auto f = p.Wait();
    EXPECT_EQ(f.status, 0);
    // What the menu and the prompts echoed: only what was typed.
    EXPECT_NE(f.out.find("Option:  1\r\n"), std::string::npos);
    EXPECT_NE(f.out.find("take?  5\r\n"), std::string::npos);
    EXPECT_NE(f.out.find("estimate?  10\r\n"), std::string::npos);
    EXPECT_NE(f.out.find("Option:  0\r\n"), std::string::npos);
    // The bells: the one that ends the title taken at the start, and option 1's.
    EXPECT_EQ(std::count(f.out.begin(), f.out.end(), '\a'), 2);
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Path()));
    if (c.where == Where::Screen || c.where == Where::Detection) {
        // Its first screen drawn once: no value changed.
        const std::string first = "Phase Contrast - screen 1 of 4";
        std::size_t drawn = 0;
        for (auto at = f.out.find(first); at != std::string::npos; at = f.out.find(first, at + 1)) ++drawn;
        EXPECT_EQ(drawn, 1u);
    }
}

const std::string Nul(1, '\0');

INSTANTIATE_TEST_SUITE_P(
    TerminalReplies, RepliesOnAPty,
    testing::Values(
        PtyCase{"DeviceControlAtTheMenu", Where::Menu, {{0, "\x1bP1$r0m\x1b\\"}}},
        PtyCase{"OperatingSystemAtTheMenu", Where::Menu, {{0, "\x1b]11;rgb:0000/0000/0000\x07"}}},
        PtyCase{"EightBitAttributesAtTheMenu", Where::Menu, {{0, "\x9b?62;4c"}}},
        PtyCase{"NulInTheAttributesAtTheMenu", Where::Menu, {{0, "\x1b[?62;" + Nul + "4c"}}},
        PtyCase{"NulInTheTextAreaSizeAtTheMenu", Where::Menu, {{0, "\x1b[4;48" + Nul + "0;640t"}}},
        PtyCase{"CutAfterItsEscapeAtTheMenu", Where::Menu, {{0, "\x1b_Gi=31;OK\x1b"}}},
        PtyCase{"SplitAfterItsEscapeAtTheMenu", Where::Menu, {{0, "\x1b"}, {70, "[?62;4c"}}},
        PtyCase{"DeviceControlAtACountPrompt", Where::CountPrompt, {{0, "\x1bP1$r0m\x1b\\"}}},
        PtyCase{"NulInTheTextAreaSizeAtACountPrompt", Where::CountPrompt, {{0, "\x1b[4;48" + Nul + "0;640t"}}},
        PtyCase{"SplitAfterItsEscapeAtACountPrompt", Where::CountPrompt, {{0, "\x1bP1$r"}, {70, "0m\x1b\\"}}},
        PtyCase{"OperatingSystemAtTheDetection", Where::Detection, {{0, "\x1b]11;rgb:0000/0000/0000\x1b\\"}}},
        PtyCase{"CutAfterItsEscapeAtTheDetection", Where::Detection, {{10, "\x1b"}}},
        PtyCase{"GraphicsReplyCutAfterAnEscapeAtTheDetection", Where::Detection, {{10, "\x1b_Gi=31;OK\x1b"}}},
        PtyCase{"SplitAfterItsEscape10msLateAtTheDetection", Where::Detection, {{10, "\x1b"}, {70, "[?1;2c"}}},
        PtyCase{"SplitAfterItsEscape250msLateAtTheDetection", Where::Detection, {{250, "\x1b"}, {70, "[?62;4c"}}},
        PtyCase{"SplitAfterItsEscape2sLateAtTheDetection", Where::Detection, {{2000, "\x1b"}, {70, "P1$r0m\x1b\\"}}},
        PtyCase{"DeviceControl2sLateAtTheDetection", Where::Detection, {{2000, "\x1bP1$r0m\x1b\\"}}},
        PtyCase{"EightBitApplicationProgram250msLateAtTheDetection", Where::Detection, {{250, "\x9fGi=31;OK\x9c"}}},
        // Replies in pieces with real pauses, whatever their final.
        PtyCase{"StatusAfter100msAtTheMenu", Where::Menu, {{0, "\x1b["}, {100, "0n"}}},
        PtyCase{"CursorPositionSplitAtTheMenu", Where::Menu, {{0, "\x1b[12;4"}, {100, "0R"}}},
        PtyCase{"AttributesInThreePiecesAtTheMenu", Where::Menu, {{0, "\x1b[?"}, {50, "1;"}, {50, "2c"}}},
        PtyCase{"TextAreaPixelsSplitAtTheMenu", Where::Menu, {{0, "\x1b[4;4"}, {100, "80;"}, {500, "640t"}}},
        PtyCase{"StatusAfter500msAtACountPrompt", Where::CountPrompt, {{0, "\x1b[0"}, {500, "n"}}},
        PtyCase{"DeviceControlSplitAtACountPrompt", Where::CountPrompt, {{0, "\x1bP1"}, {100, "$r0m\x1b\\"}}},
        PtyCase{"UnterminatedDeviceControlThenSOnAScreen", Where::Screen, {{0, "\x1bP1$r0m"}, {100, "S"}}},
        PtyCase{"UnterminatedOperatingSystemThenPlusOnAScreen",
                Where::Screen,
                {{0, "\x1b]11;rgb:0000/0000/0000"}, {100, "+"}}},
        PtyCase{"KittyEndAloneAfterAPauseOnAScreen", Where::Screen, {{0, "\x1b_Gi=31;OK"}, {100, "\x1b\\"}}},
        PtyCase{"KittyEndSplitOnAScreen", Where::Screen, {{0, "\x1b_Gi=31;OK\x1b"}, {100, "\\"}}},
        PtyCase{"CursorKeyFinalsLateOnAScreen",
                Where::Screen,
                {{0, "\x1b[12;40"}, {100, "C"}, {50, "\x1b[5;40"}, {100, "S"}}},
        // Mouse reports of the older forms (X10, UTF-8), which nothing asked
        // for at the menu and the prompts; on a screen, over column 51 (an S)
        // and column 11 (a +).
        PtyCase{"X10MouseReportsAtTheMenu", Where::Menu, {{0, "\x1b[MCS*\x1b[MC+*\x1b[M#\xb6\x84"}}},
        PtyCase{"Utf8MouseReportsAtACountPrompt", Where::CountPrompt, {{0, "\x1b[MCS*\x1b[MC\xc5\x8c+"}}},
        PtyCase{"X10MouseReportsOnAScreen", Where::Screen, {{0, "\x1b[MCS*"}, {100, "\x1b[MC+*"}}},
        PtyCase{"X10MouseReportInPiecesOnAScreen", Where::Screen, {{0, "\x1b[M"}, {100, "CS"}, {100, "*"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
