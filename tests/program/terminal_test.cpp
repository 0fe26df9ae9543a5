// The built program on a pseudo-terminal: raw mode with its own echo and
// editing, explicit colours, and the terminal restored on every way out.
#include <gtest/gtest.h>

#include <signal.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/typing.h"

namespace {

using support::Choose;
using support::OnThePty;
using support::PtyChild;
using support::SamplingTheorem;

void ExpectRestored(const PtyChild& p) {
    const termios now = p.Modes();
    const termios& start = p.ModesAtStart();
    EXPECT_EQ(now.c_lflag, start.c_lflag);
    EXPECT_EQ(now.c_iflag, start.c_iflag);
    EXPECT_EQ(now.c_oflag, start.c_oflag);
}

TEST(Terminal, RawModeWhileRunningAndRestoredAfterQuit) {
    PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    EXPECT_EQ(p.Modes().c_lflag & (ICANON | ECHO | ISIG), 0u);
    p.Type(
        "x\x7f"
        "0\r");  // typed, erased, then 0
    ASSERT_TRUE(p.Expect("x\b \b0\r\n"));
    const auto f = p.Wait();
    EXPECT_EQ(f.status, 0);
    ExpectRestored(p);
    // Light grey on black, explicitly, before the first menu; plain colours at the end.
    EXPECT_NE(f.out.find("\x1b[0;38;5;248;48;5;16m"), std::string::npos);
    EXPECT_NE(f.out.find("\x1b[H\x1b[2J0.  Quit\r\n"), std::string::npos);
    // The program's name as the terminal's title, the terminal's own saved
    // before and taken back at the end.
    EXPECT_EQ(f.out.find("\x1b[22;0t\x1b]0;fourier-tutor\x07"), 0u) << f.out.substr(0, 40);
    EXPECT_EQ(f.out.substr(f.out.size() - 11), "\x1b[0m\x1b[23;0t");
}

TEST(Terminal, TrueColourWhereAnnounced) {
    PtyChild p({"DISPLAY", "WAYLAND_DISPLAY"}, {"COLORTERM=truecolor"});
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    const auto f = p.Wait();
    EXPECT_NE(f.out.find("\x1b[0;38;2;170;170;170;48;2;0;0;0m"), std::string::npos);
}

TEST(Terminal, CtrlCEndsWithCaretCAndRestores) {
    PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("12");
    ASSERT_TRUE(p.Expect("12"));
    p.Type("\x03");
    const auto f = p.Wait();
    EXPECT_EQ(f.status, 255);
    EXPECT_NE(f.out.find("Option:  12^C\r\n"), std::string::npos);
    ExpectRestored(p);
}

TEST(Terminal, OptionOneWithEchoThenTheBell) {
    PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    ASSERT_EQ(Choose(OnThePty(p), SamplingTheorem(5, 10)), "");
    ASSERT_TRUE(p.Expect("-0.757 -0.219 \r\n"));
    p.Type("\r");
    ASSERT_TRUE(p.Expect("\a"));
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    EXPECT_EQ(p.Wait().status, 0);
    ExpectRestored(p);
}

// Esc typed on the terminal at a prompt of option 1 (a lone Escape byte):
// the bell of option 1 straight after what was shown, then the menu again.
struct EscCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> steps;  // keys typed, then what to wait for
    std::string until;                                       // the last of option 1 on the terminal
};
void PrintTo(const EscCase& c, std::ostream* os) { *os << c.name; }

class TerminalEsc : public testing::TestWithParam<EscCase> {};

TEST_P(TerminalEsc, LeavesOptionOneForTheMenu) {
    const EscCase& c = GetParam();
    PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    for (const auto& [keys, shown] : c.steps) {
        p.Type(keys);
        ASSERT_TRUE(p.Expect(shown)) << keys;
    }
    p.Type("\x1b");
    ASSERT_TRUE(p.Expect("\a"));
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    const auto f = p.Wait();
    EXPECT_EQ(f.status, 0);
    ExpectRestored(p);
    // Nothing of option 1 after the Esc: no hint, no lists.
    const auto at = f.out.find(c.until);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(f.out.substr(at + c.until.size(), 1), "\a");
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, TerminalEsc,
    testing::Values(
        EscCase{"AtTheFirstPrompt", {{"1\r", "take?  "}}, "take?  "},
        EscCase{"InTheSecondNumber", {{"1\r", "take?  "}, {"5\r", "estimate?  "}, {"1", "1"}}, "estimate?  1"},
        // After the lists the picture's detection asks the terminal what it
        // shows; answered as a terminal of text alone, which is shown the
        // lists' plot in characters and its caption on a line of its own.
        EscCase{"AtTheFinalEnter",
                {{"1\r", "take?  "},
                 {"5\r", "estimate?  "},
                 {"10\r",
                  "-0.757 -0.219 \r\n\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b]0;fourier-tutor\x1b\\"
                  "\x1b[14t\x1b[c"},
                 {"\x1b[?62;22c", "\x1b[0m5 samples, 10 points: largest error 0.090 at point 1\r\n"}},
                "\x1b[0m5 samples, 10 points: largest error 0.090 at point 1\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A typo at a count prompt: the hint and the question again; the title and
// the modes come back after Ctrl-C there too.
TEST(Terminal, ATypoIsAskedAgain) {
    PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("1\r");
    ASSERT_TRUE(p.Expect("take?  "));
    p.Type("q\r");
    ASSERT_TRUE(
        p.Expect("q\r\nPlease type a whole number from 1 to 200.\r\nHow many samples of the sine wave do you want "
                 "to take?  "));
    p.Type("\x03");
    const auto f = p.Wait();
    EXPECT_EQ(f.status, 255);
    EXPECT_EQ(f.out.substr(f.out.size() - 11), "\x1b[0m\x1b[23;0t");
    ExpectRestored(p);
}

// A megabyte pasted at a count prompt: echoed and answered within a bound that
// linear time meets many times over.
TEST(Terminal, AMegabytePasteIsAnswered) {
    PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("1\r");
    ASSERT_TRUE(p.Expect("take?  "));
    std::string paste = "5";
    while (paste.size() < 1'000'000) paste += " 123456789";
    ASSERT_TRUE(p.Type(paste + "\r", std::chrono::seconds(10)));
    ASSERT_TRUE(p.Expect(paste.substr(paste.size() - 100) + "\r\n", std::chrono::seconds(10)));
    ASSERT_TRUE(p.Expect("estimate?  ", std::chrono::seconds(10)));
    p.Type("10\r");
    ASSERT_TRUE(p.Expect("-0.757 -0.219 \r\n"));
    p.Type("\r");
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    EXPECT_EQ(p.Wait().status, 0);
    ExpectRestored(p);
}

// A terminal that answers the graphics query with a megabyte of garbage: the
// first screen appears all the same and Enter moves on, screen after screen.
TEST(Terminal, AMegabyteOfGarbageForAReply) {
    // The garbage holds S, which saves the screen (once for a burst).
    const support::Scratch scratch;
    const support::StartedIn there(scratch.Path());
    ASSERT_TRUE(there.Changed());
    PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("4\r");
    ASSERT_TRUE(p.Expect("\x1b[c"));  // the last query
    std::mt19937 random(4);
    std::string garbage(1'000'000, ' ');
    for (char& c : garbage) c = static_cast<char>(' ' + random() % 95);  // no Enter, no Ctrl-C, no Escape
    ASSERT_TRUE(p.Type(garbage, std::chrono::seconds(10)));
    ASSERT_TRUE(p.Expect("\x1b[?1049h", std::chrono::seconds(10)));  // the picture's screen
    for (int screen = 1; screen <= 4; ++screen) {
        ASSERT_TRUE(p.Idle(std::chrono::seconds(10))) << "screen " << screen;
        p.Type("\r");
    }
    ASSERT_TRUE(p.Expect("\x1b[?1049l", std::chrono::seconds(10)));
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    EXPECT_EQ(p.Wait().status, 0);
    ExpectRestored(p);
}

// Ctrl-C and a signal each at the same moment as a key, in both orders.
TEST(Terminal, BreakAtTheSameMomentAsAKey) {
    for (int run = 0; run < 40; ++run) {
        PtyChild p;
        ASSERT_TRUE(p.Expect("Option:  ")) << "run " << run;
        if (run % 4 == 0) p.Type("1\r\x03");
        if (run % 4 == 1)
            p.Type(
                "\x03"
                "1\r");
        if (run % 4 == 2) {
            p.Type("1\r");
            p.Signal(SIGINT);
        }
        if (run % 4 == 3) {
            p.Signal(SIGINT);
            p.Type("1\r");
        }
        const auto f = p.Wait();
        ASSERT_FALSE(f.timedOut) << "run " << run;
        EXPECT_EQ(f.status, 255) << "run " << run;
        EXPECT_NE(f.out.find("^C\r\n"), std::string::npos) << "run " << run;
        ExpectRestored(p);
    }
}

class TerminalSignal : public testing::TestWithParam<int> {};

TEST_P(TerminalSignal, EndsByTheSignalWithTheTerminalRestored) {
    PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Signal(GetParam());
    const auto f = p.Wait();
    EXPECT_EQ(f.signal, GetParam());
    ExpectRestored(p);
}

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalSignal, testing::Values(SIGTERM, SIGHUP));

}  // namespace
