/*
 * Exercises the console's reads, echo, breaks and run-time errors on keys queued in memory. A test
 * queues input, passes a lambda to Run and checks the status it returns: -1 when the lambda
 * reached its end, 255 for a break, otherwise the number of the run-time error. What the lambda
 * read and the text gathered in Out() are then compared with what is expected. MemoryConsole takes
 * true where the input acts as a keyboard with echo, false where it acts as a pipe.
 */
#include <gtest/gtest.h>

#include <regex>

#include "text/console.h"
#include "tests/support/memory_console.h"

namespace {

using support::MemoryConsole;

// The value counts only with status -1; beside an error number it is a filler that is not
// compared.
struct IntegerCase {
    std::vector<std::string> batches;
    int status;  // -1: the number was read
    std::int32_t value;
};

// Names a case by its first batch. No batches at all need a text of their own, since front() of an
// empty vector is undefined.
void PrintTo(const IntegerCase& c, std::ostream* os) {
    *os << (c.batches.empty() ? std::string("(no input)") : testing::PrintToString(c.batches.front()));
}

class ReadIntegerCase : public testing::TestWithParam<IntegerCase> {};

TEST_P(ReadIntegerCase, FollowsTheReadingRule) {
    const IntegerCase& c = GetParam();
    MemoryConsole con(false);
    for (const auto& b : c.batches) con.Keys().Batch(b);
    std::int32_t value = 0;
    const int status = con.Run([&] { value = text::ReadInteger(); });
    EXPECT_EQ(status, c.status);
    if (c.status == -1) {
        EXPECT_EQ(value, c.value);
    }
}

// Blanks before a number are passed over and a blank ends it, so "7 9" gives 7. A $ starts
// hexadecimal, after the sign if there is one: -$10 is -16. Numbers too large for 32 bits stop at
// the limits. Anything else touching the digits, as in 12abc or 1.5, is error 106.
INSTANTIATE_TEST_SUITE_P(
    Console, ReadIntegerCase,
    testing::Values(IntegerCase{{"42\r"}, -1, 42}, IntegerCase{{"  \t 7 9\r"}, -1, 7}, IntegerCase{{"+15\r"}, -1, 15},
                    IntegerCase{{"-12\r"}, -1, -12}, IntegerCase{{"$1F\r"}, -1, 31}, IntegerCase{{"$ff\r"}, -1, 255},
                    IntegerCase{{"-$10\r"}, -1, -16},
                    // Empty lines and lines of blanks are skipped: the number comes later.
                    IntegerCase{{"\r", "   \r", "3\r"}, -1, 3}, IntegerCase{{"99999999999999999999\r"}, -1, INT32_MAX},
                    IntegerCase{{"-99999999999999999999\r"}, -1, INT32_MIN}, IntegerCase{{"12abc\r"}, 106, 0},
                    IntegerCase{{"abc\r"}, 106, 0}, IntegerCase{{"$\r"}, 106, 0}, IntegerCase{{"-\r"}, 106, 0},
                    IntegerCase{{"$G1\r"}, 106, 0}, IntegerCase{{"1.5\r"}, 106, 0},
                    // The end of input while the read waits is a read failure.
                    IntegerCase{{}, 100, 0}, IntegerCase{{"\r"}, 100, 0}));

TEST(ConsoleLine, EditingKeepsControlKeysOut) {
    MemoryConsole con(true);
    // The line goes ab, a, ac, then Ctrl-A changes nothing, DEL leaves a, and d makes ad. The
    // literal is split so that the d is not taken into the hex escape.
    con.Keys().Batch(
        "ab\bc\x01\x7f"
        "d\r");
    std::string line;
    const int status = con.Run([&] {
        for (char c = text::ReadChar(); c != '\r'; c = text::ReadChar()) line += c;
    });
    EXPECT_EQ(status, -1);
    EXPECT_EQ(line, "ad");
    // Typed keys are echoed, each Backspace erasing one character on screen.
    EXPECT_EQ(con.Out().text, "ab\b \bc\b \bd\n");
}

TEST(ConsoleLine, ExtendedKeysStayOutOfTheLine) {
    MemoryConsole con(true);
    // An extended key has two halves, 0 and its code. If either got into the line, the second read
    // would give 0 or 'H' (72) instead of 'y'.
    con.Keys().Batch("x").Extended(72);
    con.Keys().Batch("y\r");
    char first = 0, second = 0, third = 0;
    con.Run([&] {
        first = text::ReadChar();
        second = text::ReadChar();
        third = text::ReadChar();
    });
    EXPECT_EQ(first, 'x');
    EXPECT_EQ(second, 'y');
    EXPECT_EQ(third, '\r');
}

TEST(ConsoleLine, EmptyLineGivesCarriageReturnAndSkipWaitsForALine) {
    MemoryConsole con(false);
    // Reading the Enter of the empty line does not finish that line: the first SkipLine ends it,
    // the second drops "rest of line", and z is left for the last read.
    con.Keys().Batch("\r").Batch("rest of line\r").Batch("z\r");
    char a = 0, b = 0;
    con.Run([&] {
        a = text::ReadChar();
        text::SkipLine();
        text::SkipLine();  // no line waiting: waits for one and drops it
        b = text::ReadChar();
    });
    EXPECT_EQ(a, '\r');
    EXPECT_EQ(b, 'z');
}

TEST(ConsoleLine, UnterminatedLastLineCounts) {
    MemoryConsole con(false);
    // No Enter follows the 7, so the end of the input has to end the line. With no digit before
    // it, the same end is error 100.
    con.Keys().Batch("7");
    std::int32_t v = 0;
    EXPECT_EQ(con.Run([&] { v = text::ReadInteger(); }), -1);
    EXPECT_EQ(v, 7);
}

// On the way back to the menu a number is no longer waited for: Esc ends the
// line of a count, and every later read of one finds nothing at once, without
// the error 106 and without reading on (the input has ended: a read would be
// the error 100).
TEST(ConsoleLine, NoNumberIsWaitedForOnTheWayBack) {
    MemoryConsole con(true);
    con.Keys().Batch("4\x1b");
    text::EscapeLeaves(true);
    bool first = true, again = true;
    // These start values tell the two calls apart: both tries must leave theirs at -1, while the
    // plain read must set its own to 0.
    std::int32_t tried = -1, read = -1;
    EXPECT_EQ(con.Run([&] {
        first = text::TryReadInteger(tried);
        text::SkipLine();
        again = text::TryReadInteger(tried);
        read = text::ReadInteger();
    }),
              -1);
    EXPECT_TRUE(text::Leaving());
    EXPECT_FALSE(first);
    EXPECT_FALSE(again);
    EXPECT_EQ(tried, -1);
    EXPECT_EQ(read, 0);
    // Turned off by hand: the setting was made through a free function, not on the console object
    // of this test.
    text::EscapeLeaves(false);
}

TEST(ConsoleKeys, WaitingKeysAndExtendedHalves) {
    MemoryConsole con(true);
    // The batch counts as typed only once a read waits for it, so the first KeyWaiting finds
    // nothing. SkipLine then brings it all in and takes the 1 and Enter, leaving q and the
    // extended key, which ReadKey hands out as 0 and then 80.
    con.Keys().Batch("1\rq").Extended(80);
    std::vector<int> keys;
    bool waitingBefore = true, waitingAfter = true;
    con.Run([&] {
        waitingBefore = text::KeyWaiting();  // nothing typed yet
        text::SkipLine();                    // "1" and Enter; the rest was typed ahead
        while (text::KeyWaiting()) keys.push_back(static_cast<unsigned char>(text::ReadKey()));
        waitingAfter = text::KeyWaiting();
    });
    EXPECT_FALSE(waitingBefore);
    EXPECT_EQ(keys, (std::vector<int>{'q', 0, 80}));
    EXPECT_FALSE(waitingAfter);
}

TEST(ConsoleKeys, PipedInputIsNeverWaitingAhead) {
    MemoryConsole con(false);
    // The second line is there to be read, and the last read gets its 2, yet KeyWaiting must say
    // no for a pipe.
    con.Keys().Batch("1\r2\r");
    bool waiting = true;
    char second = 0;
    con.Run([&] {
        text::SkipLine();
        waiting = text::KeyWaiting();
        second = text::ReadChar();
    });
    EXPECT_FALSE(waiting);
    EXPECT_EQ(second, '2');
}

TEST(ConsoleBreak, CtrlCAtAReadEndsWithCaretC) {
    MemoryConsole con(true);
    // Split so that the digits after Ctrl-C are not taken into its hex escape. The 12 arrives
    // together with the break and is never echoed: ^C follows the prompt directly.
    con.Keys().Batch(
        "12\x03"
        "34\r");
    con.Out().text = "prompt ";
    const int status = con.Run([&] { text::ReadChar(); });
    EXPECT_EQ(status, 255);
    EXPECT_EQ(con.Out().text, "prompt ^C\n");
    EXPECT_TRUE(text::TheKeyboard().Empty());  // typed-ahead keys thrown away
}

TEST(ConsoleBreak, CtrlCAmongTypedKeysStopsBeforeTheLineIsTaken) {
    MemoryConsole con(true);
    // Enter comes before Ctrl-C, but the break must win: SkipLine does not return and the text is
    // not written.
    con.Keys().Batch("\r\x03zz");
    const int status = con.Run([&] {
        text::SkipLine();
        text::WriteText("never shown");
    });
    EXPECT_EQ(status, 255);
    EXPECT_EQ(con.Out().text, "^C\n");
}

TEST(ConsoleBreak, InterruptSignalIsABreak) {
    MemoryConsole con(true);
    // Noted before Run starts and with no read in the lambda, so the write itself has to notice
    // the break, before its x comes out.
    text::NoteInterruptSignal();
    EXPECT_EQ(con.Run([&] { text::WriteText("x"); }), 255);
    EXPECT_EQ(con.Out().text, "^C\n");
}

TEST(ConsoleFailure, ReportsNameTheFailingStatement) {
    MemoryConsole con(false);
    con.Keys().Batch("oops\r");
    int line = 0;
    const int status = con.Run([&] {
        text::WriteText("Count?  ");
        // This must stay on the line directly above the read, or the expected number no longer
        // matches the reported one.
        line = __LINE__ + 1;
        text::ReadInteger();
    });
    EXPECT_EQ(status, 106);
    std::smatch m;
    const std::regex report("Count\\?  \nRuntime error 106 at ([0-9A-F]{4}):([0-9A-F]{4})\\.\n");
    ASSERT_TRUE(std::regex_match(con.Out().text, m, report)) << con.Out().text;
    EXPECT_EQ(std::stoi(m[2].str(), nullptr, 16), line);
    // The same file always gives the same number, whatever the line.
    EXPECT_EQ(text::LocationText(text::Where::current()).substr(0, 4), m[1].str());
}

TEST(ConsoleFailure, FailedWriteIsError101AndGoesToStandardError) {
    MemoryConsole con(false);
    // The first write goes through and the second fails. The report cannot use the output that has
    // just failed, so standard error is captured for it.
    con.Out().failAfterWrites = 1;
    testing::internal::CaptureStderr();
    const int status = con.Run([&] {
        text::WriteText("first");
        text::WriteText("second");
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 101);
    EXPECT_EQ(con.Out().text, "first");
    EXPECT_TRUE(std::regex_match(err, std::regex("Runtime error 101 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n"))) << err;
}

TEST(ConsoleFailure, FailedReadIsError100) {
    MemoryConsole con(false);
    con.Keys().FailAtEnd();
    EXPECT_EQ(con.Run([&] { text::ReadKey(); }), 100);
    // Here only the input fails, so the report still goes to the normal output.
    EXPECT_NE(con.Out().text.find("Runtime error 100 at "), std::string::npos);
}

}  // namespace
