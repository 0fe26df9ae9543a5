// The way back from a graphics screen: Esc (or a closed window, which gives
// the keyboard an Escape) ends the demonstration and brings the menu back, the
// rest of its screens unseen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/menu.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"

namespace {

using namespace support;

// [name, option, batches of typed keys after the option, screens shown]
struct LeaveCase {
    const char* name;
    char option;
    std::vector<std::string> keys;
    int shown;
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class Leaving : public testing::TestWithParam<LeaveCase> {};

TEST_P(Leaving, EscBringsTheMenuBack) {
    const LeaveCase& c = GetParam();
    auto screen = InstallMemoryScreen();
    MemoryConsole con(true);
    con.Keys().Batch(std::string(1, c.option) + "\r");
    for (const std::string& k : c.keys) con.Keys().Batch(k);
    con.Keys().Batch("0\r");
    ASSERT_EQ(con.Run([] { MainMenu(); }), 0) << con.Out().text;
    EXPECT_EQ(screen->presents, c.shown);
    EXPECT_EQ(screen->closes, screen->opens);
    // The menu again, once the demonstration is left, and no break.
    const std::string& t = con.Out().text;
    EXPECT_NE(t.find("Option:  " + std::string(1, c.option) + "\n"), std::string::npos);
    EXPECT_EQ(t.find("^C"), std::string::npos);
    EXPECT_EQ(t.substr(t.size() - 11), "Option:  0\n");
}

INSTANTIATE_TEST_SUITE_P(Screens, Leaving,
                         testing::Values(
                             // Options 4 and 5 read a line after each screen; Esc in it leaves.
                             LeaveCase{"Option5Screen2", '5', {"\r", "\x1b"}, 2},
                             LeaveCase{"Option4Screen1", '4', {"\x1b"}, 1},
                             LeaveCase{"Option4EscAfterTyping", '4', {"\r", "12\x1b"}, 2},
                             // Options 2 and 3 throw typed-ahead keys away first: an Esc among them counts.
                             LeaveCase{"Option2Screen3", '2', {"\r", "\r", "\x1b"}, 3},
                             LeaveCase{"Option3EscTypedAhead", '3', {"\r\x1b\r"}, 1},
                             LeaveCase{"Option2LastScreen", '2', {"\r", "\r", "\r", "\x1b"}, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// Escape from a pipe or a file is a byte of the line, as every byte there: it
// leads nowhere.
TEST(Leaving, PipedEscapeIsNoWayBack) {
    auto screen = InstallMemoryScreen();
    MemoryConsole con(false);
    con.Keys().Batch("4\r").Batch("\x1b\r").Batch("\r").Batch("\r").Batch("\r").Batch("0\r");
    ASSERT_EQ(con.Run([] { MainMenu(); }), 0);
    EXPECT_EQ(screen->presents, 4);
}

// Ctrl-C on a screen still stops the program.
TEST(Leaving, CtrlCStillStops) {
    auto screen = InstallMemoryScreen();
    MemoryConsole con(true);
    con.Keys().Batch("5\r").Batch("\x03");
    EXPECT_EQ(con.Run([] { MainMenu(); }), 255);
    EXPECT_NE(con.Out().text.find("^C\n"), std::string::npos);
}

// A session that ends on a graphics screen (Ctrl-C there) leaves nothing of
// the way back to the next one in the same process: an Escape typed at its
// count prompt is no key, as everywhere off the graphics screen.
TEST(Leaving, ANewSessionStartsWithoutIt) {
    {
        auto screen = InstallMemoryScreen();
        MemoryConsole con(true);
        con.Keys().Batch("4\r").Batch("\x03");
        ASSERT_EQ(con.Run([] { MainMenu(); }), 255);
    }
    MemoryConsole con(true);
    con.Keys()
        .Batch("1\r")
        .Batch(
            "\x1b"
            "5\r")
        .Batch("10\r")
        .Batch("\r")
        .Batch("0\r");
    ASSERT_EQ(con.Run([] { MainMenu(); }), 0);
    EXPECT_NE(con.Out().text.find("Intermediate values retrieved"), std::string::npos);
}

// After leaving, the next demonstration runs whole: nothing of the way back stays.
TEST(Leaving, TheNextDemonstrationRunsWhole) {
    auto screen = InstallMemoryScreen();
    MemoryConsole con(true);
    con.Keys().Batch("4\r").Batch("\x1b").Batch("2\r").Batch("\r").Batch("\r").Batch("\r").Batch("\r").Batch("0\r");
    ASSERT_EQ(con.Run([] { MainMenu(); }), 0);
    EXPECT_EQ(screen->presents, 1 + 4);
}

}  // namespace
