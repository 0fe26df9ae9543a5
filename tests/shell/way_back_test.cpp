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
    support::MemoryScreenSession screen;
    MemoryConsole con(true);
    con.Keys().Batch(std::string(1, c.option) + "\r");
    for (const std::string& k : c.keys) con.Keys().Batch(k);
    con.Keys().Batch("0\r");
    ASSERT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), screen.session); }), 0) << con.Out().text;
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
    support::MemoryScreenSession screen;
    MemoryConsole con(false);
    con.Keys().Batch("4\r").Batch("\x1b\r").Batch("\r").Batch("\r").Batch("\r").Batch("0\r");
    ASSERT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), screen.session); }), 0);
    EXPECT_EQ(screen->presents, 4);
}

// Ctrl-C on a screen still stops the program.
TEST(Leaving, CtrlCStillStops) {
    support::MemoryScreenSession screen;
    MemoryConsole con(true);
    con.Keys().Batch("5\r").Batch("\x03");
    EXPECT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), screen.session); }), 255);
    EXPECT_NE(con.Out().text.find("^C\n"), std::string::npos);
}

// A session that ends on a graphics screen (Ctrl-C there) leaves nothing of
// the way back to the next one in the same process: an Escape typed at its
// menu prompt is no key, as everywhere outside a demonstration (were it one,
// the empty line would open a graphics screen).
TEST(Leaving, ANewSessionStartsWithoutIt) {
    {
        support::MemoryScreenSession screen;
        MemoryConsole con(true);
        con.Keys().Batch("4\r").Batch("\x03");
        ASSERT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), screen.session); }), 255);
    }
    support::MemoryScreenSession screen;
    MemoryConsole con(true);
    con.Keys()
        .Batch(
            "\x1b"
            "1\r")
        .Batch("5\r")
        .Batch("10\r")
        .Batch("\r")
        .Batch("0\r");
    ASSERT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), screen.session); }), 0);
    EXPECT_EQ(screen->opens, screen->besideOpens);  // option 1's picture alone
    EXPECT_NE(con.Out().text.find("Intermediate values retrieved"), std::string::npos);
}

// After leaving, the next demonstration runs whole: nothing of the way back stays.
TEST(Leaving, TheNextDemonstrationRunsWhole) {
    support::MemoryScreenSession screen;
    MemoryConsole con(true);
    con.Keys().Batch("4\r").Batch("\x1b").Batch("2\r").Batch("\r").Batch("\r").Batch("\r").Batch("\r").Batch("0\r");
    ASSERT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), screen.session); }), 0);
    EXPECT_EQ(screen->presents, 1 + 4);
}

// ---- Option 1: Esc at its prompts ------------------------------------------

const std::string AskSamples = "How many samples of the sine wave do you want to take?  ";
const std::string AskIntermediate = "How many intermediate values do you want estimate?  ";
const std::string Hint = "Please type a whole number from 1 to 200.\n";
const std::string FiveOfTen =
    "\nSampled sine wave data:\n0.000  0.951  0.588  -0.588  -0.951  \n\n"
    "Actual intermediate values for sine wave:\n"
    "0.309 0.809 1.000 0.809 0.309 -0.309 -0.809 -1.000 -0.809 -0.309 \n\n"
    "Intermediate values retrieved using the Sampling Theorem:\n"
    "0.219 0.757 1.030 0.825 0.304 -0.304 -0.825 -1.030 -0.757 -0.219 \n";

// [name, batches of typed keys after "1" and Enter, what option 1 shows (its
// echo included) before the way back]
struct PromptCase {
    const char* name;
    std::vector<std::string> keys;
    std::string shown;
};
void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

class LeavingOptionOne : public testing::TestWithParam<PromptCase> {};

// Esc typed at a prompt of option 1 ends it there: nothing more of it is
// written (no hint, no lists), the bell of every option 1 and the menu follow.
TEST_P(LeavingOptionOne, EscBringsTheMenuBack) {
    const PromptCase& c = GetParam();
    support::MemoryScreenSession screen;
    MemoryConsole con(true);
    con.Keys().Batch("1\r");
    for (const std::string& k : c.keys) con.Keys().Batch(k);
    con.Keys().Batch("0\r");
    ASSERT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), screen.session); }), 0) << con.Out().text;
    EXPECT_EQ(con.Out().text, MenuText() + "1\n" + c.shown + "\a" + MenuText() + "0\n");
    EXPECT_EQ(con.Out().clears, 4);  // menu, demonstration, text mode, menu
    EXPECT_EQ(con.Keys().BatchesLeft(), 0u);
    EXPECT_EQ(screen->opens, screen->besideOpens);  // no screen of level maps
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, LeavingOptionOne,
    testing::Values(PromptCase{"AtTheFirstPrompt", {"\x1b"}, AskSamples},
                    PromptCase{"AtTheSecondPrompt", {"5\r", "\x1b"}, AskSamples + "5\n" + AskIntermediate},
                    // The digits typed so far are echoed and forgotten.
                    PromptCase{"InTheMiddleOfANumber", {"1", "2", "\x1b"}, AskSamples + "12"},
                    PromptCase{"InTheMiddleOfTheSecondNumber",
                               {"5\r", "1", "0", "\x1b"},
                               AskSamples + "5\n" + AskIntermediate + "10"},
                    // After a reply that is no number: the hint, the question again, then Esc.
                    PromptCase{"AfterTheHint", {"q\r", "\x1b"}, AskSamples + "q\n" + Hint + AskSamples},
                    // Typed ahead with the first count: it leaves at the second prompt.
                    PromptCase{"TypedAheadOfTheSecondPrompt", {"5\r\x1b"}, AskSamples + "5\n" + AskIntermediate},
                    // The lists are shown already; Esc instead of the final Enter.
                    PromptCase{"AtTheFinalEnter",
                               {"5\r", "10\r", "\x1b"},
                               AskSamples + "5\n" + AskIntermediate + "10\n" + FiveOfTen}),
    [](const auto& info) { return std::string(info.param.name); });

// From a pipe or a file a byte 27 is a byte of its line, at every prompt of
// option 1: before or after a count it separates like a blank, alone on the
// line of the final Enter it is that line.
TEST(LeavingOptionOne, PipedEscapeIsNoWayBack) {
    graph::Session noScreen(text::TheKeyboard(), {});  // no device to find
    MemoryConsole con(false);
    con.Keys()
        .Batch("1\r")
        .Batch("\x1b\r")
        .Batch(
            "\x1b"
            "5\r")
        .Batch("10\x1b\r")
        .Batch("\x1b\r")
        .Batch("0\r");
    ASSERT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), noScreen); }), 0) << con.Out().text;
    EXPECT_EQ(con.Out().text, MenuText() + AskSamples + AskIntermediate + FiveOfTen + "\a" + MenuText());
    EXPECT_EQ(con.Keys().BatchesLeft(), 0u);
}

// After leaving option 1, it runs whole the next time: nothing of the way back stays.
TEST(LeavingOptionOne, TheNextRunIsWhole) {
    graph::Session noScreen(text::TheKeyboard(), {});  // no device to find
    MemoryConsole con(true);
    con.Keys().Batch("1\r").Batch("\x1b").Batch("1\r").Batch("5\r").Batch("10\r").Batch("\r").Batch("0\r");
    ASSERT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), noScreen); }), 0) << con.Out().text;
    EXPECT_EQ(con.Out().text, MenuText() + "1\n" + AskSamples + "\a" + MenuText() + "1\n" + AskSamples + "5\n" +
                                  AskIntermediate + "10\n" + FiveOfTen + "\n\a" + MenuText() + "0\n");
}

}  // namespace
