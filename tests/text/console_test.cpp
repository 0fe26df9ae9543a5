#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <regex>

#include "text/console.h"
#include "text/key_decoder.h"
#include "tests/support/memory_console.h"

namespace {

using support::MemoryConsole;

struct IntegerCase {
    std::vector<std::string> batches;
    int status;  // -1: the number was read
    std::int32_t value;
};

void PrintTo(const IntegerCase& c, std::ostream* os) { *os << (c.batches.empty() ? std::string("(no input)") : testing::PrintToString(c.batches.front())); }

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

INSTANTIATE_TEST_SUITE_P(
    Console, ReadIntegerCase,
    testing::Values(IntegerCase{{"42\r"}, -1, 42}, IntegerCase{{"  \t 7 9\r"}, -1, 7},
                    IntegerCase{{"+15\r"}, -1, 15}, IntegerCase{{"-12\r"}, -1, -12},
                    IntegerCase{{"$1F\r"}, -1, 31}, IntegerCase{{"$ff\r"}, -1, 255},
                    IntegerCase{{"-$10\r"}, -1, -16},
                    // Empty lines and lines of blanks are skipped: the number comes later.
                    IntegerCase{{"\r", "   \r", "3\r"}, -1, 3},
                    IntegerCase{{"99999999999999999999\r"}, -1, INT32_MAX},
                    IntegerCase{{"-99999999999999999999\r"}, -1, INT32_MIN},
                    IntegerCase{{"12abc\r"}, 106, 0}, IntegerCase{{"abc\r"}, 106, 0},
                    IntegerCase{{"$\r"}, 106, 0}, IntegerCase{{"-\r"}, 106, 0},
                    IntegerCase{{"$G1\r"}, 106, 0}, IntegerCase{{"1.5\r"}, 106, 0},
                    // The end of input while the read waits is a read failure.
                    IntegerCase{{}, 100, 0}, IntegerCase{{"\r"}, 100, 0}));

TEST(ConsoleLine, EditingKeepsControlKeysOut) {
    MemoryConsole con(true);
    con.Keys().Batch("ab\bc\x01\x7f" "d\r");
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
    con.Keys().Batch("7");
    std::int32_t v = 0;
    EXPECT_EQ(con.Run([&] { v = text::ReadInteger(); }), -1);
    EXPECT_EQ(v, 7);
}

TEST(ConsoleKeys, WaitingKeysAndExtendedHalves) {
    MemoryConsole con(true);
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
    con.Keys().Batch("12\x03" "34\r");
    con.Out().text = "prompt ";
    const int status = con.Run([&] { text::ReadChar(); });
    EXPECT_EQ(status, 255);
    EXPECT_EQ(con.Out().text, "prompt ^C\n");
    EXPECT_TRUE(text::TheKeyboard().Empty());  // typed-ahead keys thrown away
}

TEST(ConsoleBreak, CtrlCAmongTypedKeysStopsBeforeTheLineIsTaken) {
    MemoryConsole con(true);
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
    EXPECT_NE(con.Out().text.find("Runtime error 100 at "), std::string::npos);
}

struct DecodeCase {
    std::string bytes;
    std::vector<int> keys;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << testing::PrintToString(c.bytes); }

class TerminalKeys : public testing::TestWithParam<DecodeCase> {};

TEST_P(TerminalKeys, Decode) {
    text::Keyboard kb;
    text::TerminalKeyDecoder d;
    const DecodeCase& c = GetParam();
    d.Feed(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), kb);
    d.Flush(kb);
    std::vector<int> got;
    while (!kb.Empty()) got.push_back(kb.Take().code);
    EXPECT_EQ(got, c.keys);
}

INSTANTIATE_TEST_SUITE_P(
    Console, TerminalKeys,
    testing::Values(DecodeCase{"a\r", {'a', 13}}, DecodeCase{"\n", {13}}, DecodeCase{"\x7f", {8}},
                    DecodeCase{"\x1b[A\x1b[B\x1b[C\x1b[D", {0, 72, 0, 80, 0, 77, 0, 75}},
                    DecodeCase{"\x1bOP\x1bOS", {0, 59, 0, 62}}, DecodeCase{"\x1b[15~\x1b[21~", {0, 63, 0, 68}},
                    DecodeCase{"\x1b[1;5C", {0, 77}}, DecodeCase{"\x1b[3~", {0, 83}},
                    DecodeCase{"\x1b[99~x", {'x'}}, DecodeCase{"\x1bx", {27, 'x'}}, DecodeCase{"\x1b", {27}},
                    DecodeCase{"\x03", {3}}, DecodeCase{"\x1b_Gi=31;OK\x1b\\z", {'z'}}));

// The keyboard's bulk operations against their plain forms, on random keys:
// PushPlain against Push one byte at a time (the keys and the break they set),
// TakePlainRun against Take while the key at the front is an untyped key other
// than a carriage return or Ctrl-C.
TEST(Keyboard, BulkOperationsEqualKeysOneByOne) {
    std::mt19937 random(7);
    using Key = text::Keyboard::Key;
    for (int trial = 0; trial < 2000; ++trial) {
        text::Keyboard bulk, plain;
        for (int r = 1 + static_cast<int>(random() % 6); r > 0; --r) {
            std::vector<unsigned char> bytes(random() % 12);
            for (auto& b : bytes) b = static_cast<unsigned char>(random() % 4 == 0 ? "\r\x03\0a"[random() % 4] : random());
            bulk.PushPlain(bytes.data(), bytes.size());
            for (unsigned char b : bytes) plain.Push(b, false);
            const auto other = static_cast<std::uint8_t>(random());
            const bool typed = random() % 2;
            if (random() % 2) {
                bulk.Push(other, typed);
                plain.Push(other, typed);
            } else {
                bulk.PushExtended(other, typed);
                plain.PushExtended(other, typed);
            }
        }
        ASSERT_EQ(bulk.Size(), plain.Size());
        // An untyped Ctrl-C is a key, a break only once it is read.
        ASSERT_EQ(bulk.BreakRequested(), plain.BreakRequested()) << "trial " << trial;
        const auto inRun = [](const Key& k) { return !k.typed && !k.extended && k.code != '\r' && k.code != 3; };
        while (!plain.Empty()) {
            std::string fast, slow;
            const std::size_t taken = bulk.TakePlainRun(fast);
            std::optional<Key> stop;
            while (!plain.Empty() && !stop) {
                const Key k = plain.Take();
                if (inRun(k)) slow.push_back(static_cast<char>(k.code));
                else stop = k;
            }
            EXPECT_EQ(fast, slow);
            EXPECT_EQ(taken, slow.size());
            if (stop) {
                ASSERT_FALSE(bulk.Empty());
                const Key b = bulk.Take();  // the key that ended the run
                EXPECT_EQ(b.code, stop->code);
                EXPECT_EQ(b.typed, stop->typed);
                EXPECT_EQ(b.extended, stop->extended);
            }
        }
        EXPECT_TRUE(bulk.Empty());
    }
}

// Bytes of a pipe, in pieces of any size, against the rule byte by byte: CR,
// LF and CR LF each one Enter, everything else a key as it is.
TEST(StreamKeys, AnyPiecesGiveTheKeysOfTheWhole) {
    std::mt19937 random(11);
    for (int trial = 0; trial < 2000; ++trial) {
        std::string bytes(random() % 40, ' ');
        for (char& c : bytes) c = random() % 3 == 0 ? "\r\n\x03\0"[random() % 4] : static_cast<char>(random());
        std::vector<int> want;
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            if (bytes[k] == '\n' && k > 0 && bytes[k - 1] == '\r') continue;
            want.push_back(bytes[k] == '\n' ? '\r' : static_cast<unsigned char>(bytes[k]));
        }
        text::Keyboard kb;
        text::StreamKeyDecoder d;
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t n = std::min<std::size_t>(bytes.size() - at, random() % 6);
            d.Feed(reinterpret_cast<const unsigned char*>(bytes.data() + at), n, kb);
            at += n;
        }
        std::vector<int> got;
        while (!kb.Empty()) {
            const auto key = kb.Take();
            EXPECT_FALSE(key.typed);
            got.push_back(key.code);
        }
        EXPECT_EQ(got, want) << testing::PrintToString(bytes);
    }
}

}  // namespace
