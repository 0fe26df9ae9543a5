#include <gtest/gtest.h>

#include <regex>

#include "shell/menu.h"
#include "demos/screen_steps.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"
#include "tests/support/typing.h"

namespace {

using support::MemoryConsole;
using support::MenuText;
using support::SamplingTheorem;
using support::TypeInto;

const std::string GraphicsFailure = "Graphics error:  Graphics hardware not detected\nProgram aborted...\n";

struct MenuCase {
    const char* name;
    std::vector<std::string> batches;
    int status;
    std::string screen;  // what the last cleared screen shows
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class MenuDispatch : public testing::TestWithParam<MenuCase> {};

TEST_P(MenuDispatch, EndsAsExpected) {
    const MenuCase& c = GetParam();
    support::MemoryScreenSession screen(support::Found::Nothing);
    MemoryConsole con(false);
    for (const auto& b : c.batches) con.Keys().Batch(b);
    EXPECT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), screen.session); }), c.status);
    EXPECT_EQ(con.Out().SinceLastClear(), c.screen);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuDispatch,
    testing::Values(MenuCase{"Quit", {"0\r"}, 0, MenuText()},
                    MenuCase{"OnlyTheFirstCharacterCounts", {"02\r"}, 0, MenuText()},
                    MenuCase{"ZeroAfterBlanksIsNotQuit", {" 0\r"}, 1, MenuText() + GraphicsFailure},
                    MenuCase{"EmptyLine", {"\r"}, 1, MenuText() + GraphicsFailure},
                    MenuCase{"UnknownCharacter", {"x\r"}, 1, MenuText() + GraphicsFailure},
                    MenuCase{"GraphicsOption", {"4\r"}, 1, MenuText() + GraphicsFailure}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Menu, OptionOneSoundsTheBellAndShowsTheMenuAgain) {
    graph::Session noScreen(text::TheKeyboard(), {});  // no device to find
    MemoryConsole con(false);
    TypeInto(con.Keys(), SamplingTheorem(1, 1));
    con.Keys().Batch("\r").Batch("0\r");
    EXPECT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), noScreen); }), 0);
    const std::string& t = con.Out().text;
    // The demonstration ends, the bell sounds once, text mode 2 comes back,
    // and the next cycle clears the screen and shows the menu.
    const auto bell = t.find('\a');
    ASSERT_NE(bell, std::string::npos);
    EXPECT_EQ(t.find('\a', bell + 1), std::string::npos);
    EXPECT_EQ(t.substr(bell + 1), MenuText());
    EXPECT_EQ(con.Out().SinceLastClear(), MenuText());
    EXPECT_EQ(con.Out().clears, 4);        // menu, demonstration, text mode, menu
    EXPECT_EQ(con.Out().colourResets, 1);  // the text mode after the option
}

TEST(Menu, ClosedInputAtThePromptIsAReadFailure) {
    graph::Session noScreen(text::TheKeyboard(), {});  // no device to find
    MemoryConsole con(false);
    EXPECT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), noScreen); }), 100);
    const std::string screen = con.Out().SinceLastClear();
    ASSERT_EQ(screen.substr(0, MenuText().size()), MenuText());
    EXPECT_TRUE(std::regex_match(screen.substr(MenuText().size()),
                                 std::regex("\nRuntime error 100 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n")));
}

TEST(Menu, MenuLinesAreExact) {
    graph::Session noScreen(text::TheKeyboard(), {});  // no device to find
    MemoryConsole con(false);
    con.Keys().Batch("0\r");
    con.Run([&] { MainMenu(text::TheKeyboard(), noScreen); });
    EXPECT_EQ(con.Out().text,
              "0.  Quit\n1.  Sampling Theorem\n2.  2-D Sampling Theorem Demo 1\n"
              "3.  2-D Sampling Theorem Demo 2\n4.  Phase Contrast\n5.  Amplitude Filter\n\nOption:  ");
}

TEST(WaitForEnterTest, ThrowsAwayTypedAheadKeysThenWaitsForAFreshLine) {
    MemoryConsole con(true);
    // The line before, then keys typed ahead (an Enter and an extended key among them).
    con.Keys().Batch("2\rab\rc").Extended(72);
    con.Keys().Batch("fresh\r").Batch("next\r");
    char after = 0;
    con.Run([&] {
        text::SkipLine();
        WaitForEnter();
        after = text::ReadChar();
    });
    EXPECT_EQ(after, 'n');  // the typed-ahead Enter did not end the wait; "fresh" did
    EXPECT_EQ(con.Keys().BatchesLeft(), 0u);
}

TEST(WaitForEnterTest, KeepsPipedLines) {
    MemoryConsole con(false);
    con.Keys().Batch("2\rnext\rafter\r");
    char after = 0;
    con.Run([&] {
        text::SkipLine();
        WaitForEnter();
        after = text::ReadChar();
    });
    EXPECT_EQ(after, 'a');  // "next" was the line waited for; nothing was thrown away
}

}  // namespace
