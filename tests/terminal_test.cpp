// The built program on a pseudo-terminal: raw mode with its own echo and
// editing, explicit colours, and the terminal restored on every way out.
#include <gtest/gtest.h>

#include <signal.h>

#include "tests/support/child_process.h"

namespace {

using support::PtyChild;

// Called after Wait, so that the modes read are those the ended program left behind. Only the
// local, input and output flags are compared.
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
    // The modes are read only after the prompt has appeared, as earlier they could still be the
    // starting ones. With ISIG off, Ctrl-C reaches the program as byte 3 and raises no signal.
    EXPECT_EQ(p.Modes().c_lflag & (ICANON | ECHO | ISIG), 0u);
    // The literal is split because a hex escape takes every hex digit after it: \x7f0 would be one
    // character.
    p.Type("x\x7f" "0\r");  // typed, erased, then 0
    ASSERT_TRUE(p.Expect("x\b \b0\r\n"));
    const auto f = p.Wait();
    EXPECT_EQ(f.status, 0);
    ExpectRestored(p);
    // Light grey on black, explicitly, before the first menu; plain colours at the end.
    EXPECT_NE(f.out.find("\x1b[0;38;5;248;48;5;16m"), std::string::npos);
    EXPECT_NE(f.out.find("\x1b[H\x1b[2J0.  Quit\r\n"), std::string::npos);
    // The colour reset is four characters long and must be the very last output.
    EXPECT_EQ(f.out.substr(f.out.size() - 4), "\x1b[0m");
}

TEST(Terminal, TrueColourWhereAnnounced) {
    PtyChild p({"DISPLAY", "WAYLAND_DISPLAY"}, {"COLORTERM=truecolor"});
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    const auto f = p.Wait();
    // Colours are given as RGB, 170,170,170 on 0,0,0, where the test above expects palette entries
    // 248 and 16.
    EXPECT_NE(f.out.find("\x1b[0;38;2;170;170;170;48;2;0;0;0m"), std::string::npos);
}

TEST(Terminal, CtrlCEndsWithCaretCAndRestores) {
    PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("12");
    ASSERT_TRUE(p.Expect("12"));
    p.Type("\x03");
    const auto f = p.Wait();
    // An ordinary exit with a status: the Ctrl-C was a key, not a signal.
    EXPECT_EQ(f.status, 255);
    EXPECT_NE(f.out.find("Option:  12^C\r\n"), std::string::npos);
    ExpectRestored(p);
}

TEST(Terminal, OptionOneWithEchoThenTheBell) {
    PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("1\r");
    ASSERT_TRUE(p.Expect("take?  "));
    p.Type("5\r");
    ASSERT_TRUE(p.Expect("estimate?  "));
    p.Type("10\r");
    ASSERT_TRUE(p.Expect("-0.757 -0.219 \r\n"));
    p.Type("\r");
    ASSERT_TRUE(p.Expect("\a"));
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    EXPECT_EQ(p.Wait().status, 0);
    ExpectRestored(p);
}

TEST(Terminal, RunTimeErrorRestores) {
    PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("1\r");
    ASSERT_TRUE(p.Expect("take?  "));
    p.Type("q\r");
    ASSERT_TRUE(p.Expect("q\r\nRuntime error 106 at "));
    // The exit status repeats the number of the error shown.
    EXPECT_EQ(p.Wait().status, 106);
    ExpectRestored(p);
}

class TerminalSignal : public testing::TestWithParam<int> {};

TEST_P(TerminalSignal, EndsByTheSignalWithTheTerminalRestored) {
    PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Signal(GetParam());
    const auto f = p.Wait();
    // The process must really die of the signal, not exit with a status, and still put the
    // terminal back first.
    EXPECT_EQ(f.signal, GetParam());
    ExpectRestored(p);
}

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalSignal, testing::Values(SIGTERM, SIGHUP));

}  // namespace
