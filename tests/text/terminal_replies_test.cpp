// The terminal's replies against the keys typed around them, on a clock of
// the test's own: every form a terminal sends, whole, cut off, split, spoilt
// by a control character and late, never becomes keys; the keys a keyboard
// sends stay what they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "text/key_decoder.h"
#include "text/keyboard.h"

namespace {

using Clock = text::TerminalKeyDecoder::Clock;
using std::chrono::milliseconds;

// A terminal's input as the console reads it: bytes at given moments, and the
// decoder's wait looked at as the console looks at it.
class Input {
public:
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
    bool Break() const { return kb_.BreakRequested(); }
    bool Awaiting() const { return decoder_.AwaitingReplies(); }
    text::TerminalKeyDecoder& Decoder() { return decoder_; }

private:
    text::TerminalKeyDecoder decoder_;
    text::Keyboard kb_;
    Clock::time_point now_{std::chrono::hours(1)};
    Clock::time_point detectionEnd_{};
    bool detecting_ = false;
};

struct Form {
    const char* name;
    std::string bytes;
    std::size_t introducer;  // the bytes that begin it: ESC and one, or one of 8 bits
    bool string;             // a string (ended by ST or BEL), not a control sequence
};

void PrintTo(const Form& f, std::ostream* os) { *os << f.name; }

const std::vector<Form> Forms = {
    {"Attributes", "\x1b[?62;4c", 2, false},
    {"Attributes8Bit", "\x9b?62;4c", 1, false},
    {"TextAreaPixels", "\x1b[4;480;640t", 2, false},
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
    {"ApplicationProgram", "\x1b_Gi=31;OK\x1b\\", 2, true},
    {"ApplicationProgramBel", "\x1b_Gi=31;OK\x07", 2, true},
    {"ApplicationProgram8Bit", "\x9fGi=31;OK\x9c", 1, true},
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

TEST_P(ReplyForms, WholeAreNoKeys) {
    const Form& f = GetParam();
    for (const Moment& m : Moments) {
        Input in;
        if (m.queries) in.Queries();
        in.Send(f.bytes, m.afterMs);
        in.Send(Typed, TypedAfterMs);
        EXPECT_EQ(in.Keys(), Typed) << m.name;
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

// Cut off at every byte, the rest never coming: the user's keys afterwards
// are the keys. Only where no reply is awaited is an ESC on its own the
// Escape key (which a line prompt keeps out of its line).
TEST_P(ReplyForms, CutOffAtEveryByte) {
    const Form& f = GetParam();
    for (const Moment& m : Moments)
        for (std::size_t cut = 1; cut < f.bytes.size(); ++cut) {
            Input in;
            if (m.queries) in.Queries();
            in.Send(f.bytes.substr(0, cut), m.afterMs);
            in.Send(Typed, TypedAfterMs);
            const bool escapeKey = !m.queries && cut == 1 && f.introducer == 2;  // ESC alone
            EXPECT_EQ(in.Keys(), (escapeKey ? "\x1b" : "") + std::string(Typed)) << m.name << ", cut after " << cut;
        }
}

// Split at every byte, the rest 70 ms or 1 s later (after the decoder's
// wait): still one reply, no key.
TEST_P(ReplyForms, SplitAtEveryByte) {
    const Form& f = GetParam();
    for (const Moment& m : Moments)
        for (const int gapMs : {70, 1000})
            for (std::size_t cut = 1; cut < f.bytes.size(); ++cut) {
                Input in;
                if (m.queries) in.Queries();
                in.Send(f.bytes.substr(0, cut), m.afterMs);
                in.Send(f.bytes.substr(cut), gapMs);
                in.Send(Typed, TypedAfterMs);
                const bool escapeKey = !m.queries && cut == 1 && f.introducer == 2;  // ESC alone  // ESC alone
                EXPECT_EQ(in.Keys(), (escapeKey ? "\x1b" : "") + std::string(Typed))
                    << m.name << ", split after " << cut << ", " << gapMs << " ms";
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
                         [](const auto& info) { return std::string(info.param.name); });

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

// What a cut-off reply left used to turn the user's next key into more.
TEST(TerminalReplies, TheNextKeyAfterACutOffReplyIsItself) {
    struct Case {
        const char* cut;
        bool queries;
    };
    for (const Case c : {Case{"\x1b", true}, Case{"\x1b_Gi=31;OK\x1b", true}, Case{"\x1b_Gi=31;OK\x1b", false},
                         Case{"\x1b[?62;", false}, Case{"\x1bP1$r", false}})
        for (const std::string_view next : {"\r", "\x03", "x", "\x1b[A", "0\r"}) {
            Input in;
            if (c.queries) in.Queries();
            in.Send(c.cut, 250);
            in.Send(next, 300);
            std::string want(next);
            if (next == "\x1b[A") want = std::string("\0H", 2);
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
        KeyCase{"EscapeAfterTheWaitForReplies", {{3100, "\x1b"}}, "\x1b", true}),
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

enum class Where { Menu, CountPrompt, Detection };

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

// Option 1 with 5 and 10, typed; its lists, then the menu again.
void RunOptionOne(PtyChild& p, bool atTheMenu = true) {
    if (atTheMenu) {
        p.Type("1\r");
        ASSERT_TRUE(p.Expect("take?  "));
    }
    p.Type("5\r");
    ASSERT_TRUE(p.Expect("estimate?  "));
    p.Type("10\r");
    ASSERT_TRUE(p.Expect("-0.757 -0.219 \r\n"));
    p.Type("\r");
    ASSERT_TRUE(p.Expect("Option:  "));
}

class RepliesOnAPty : public testing::TestWithParam<PtyCase> {};

// No key of the reply reaches the program: option 1 runs with the counts
// typed, option 4 shows its four screens one Enter each, and the menu takes
// what is typed at it.
TEST_P(RepliesOnAPty, NoKeyReachesTheProgram) {
    const PtyCase& c = GetParam();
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
            for (int screen = 1; screen <= 4; ++screen) {
                ASSERT_TRUE(p.Expect("Phase Contrast - screen " + std::to_string(screen) + " of 4"));
                ASSERT_TRUE(p.Idle());
                p.Type("\r");
            }
            ASSERT_TRUE(p.Expect("Option:  "));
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
        PtyCase{"EightBitApplicationProgram250msLateAtTheDetection", Where::Detection, {{250, "\x9fGi=31;OK\x9c"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
