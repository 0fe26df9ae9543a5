// The built program, run with its standard streams on pipes.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/memory_console.h"

namespace {

using support::MenuText;
using support::PipeOptions;
using support::RunWithPipes;

const std::string FiveOfTen =
    "How many samples of the sine wave do you want to take?  How many intermediate values do you want estimate?  \n"
    "Sampled sine wave data:\n0.000  0.951  0.588  -0.588  -0.951  \n\n"
    "Actual intermediate values for sine wave:\n"
    "0.309 0.809 1.000 0.809 0.309 -0.309 -0.809 -1.000 -0.809 -0.309 \n\n"
    "Intermediate values retrieved using the Sampling Theorem:\n"
    "0.219 0.757 1.030 0.825 0.304 -0.304 -0.825 -1.030 -0.757 -0.219 \n";

const std::string SevenOf21 =
    "How many samples of the sine wave do you want to take?  How many intermediate values do you want estimate?  \n"
    "Sampled sine wave data:\n0.000  0.782  0.975  0.434  -0.434  -0.975  -0.782  \n\n"
    "Actual intermediate values for sine wave:\n"
    "0.149 0.434 0.680 0.866 0.975 0.997 0.931 0.782 0.563 0.295 -0.000 -0.295 -0.563 -0.782 -0.931 -0.997 -0.975 "
    "-0.866 -0.680 -0.434 -0.149 \n\n"
    "Intermediate values retrieved using the Sampling Theorem:\n"
    "0.096 0.362 0.654 0.885 1.004 1.008 0.923 0.770 0.560 0.297 -0.000 -0.297 -0.560 -0.770 -0.923 -1.008 -1.004 "
    "-0.885 -0.654 -0.362 -0.096 \n";

const std::string NoGraphics = "Graphics error:  Graphics hardware not detected\nProgram aborted...\n";
const std::string BothQuestions =
    "How many samples of the sine wave do you want to take?  How many intermediate values do you want estimate?  ";

struct ProgramCase {
    const char* name;
    std::string input;
    int status;
    std::string out;
};

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

class PipedProgram : public testing::TestWithParam<ProgramCase> {};

TEST_P(PipedProgram, ExactOutputAndStatus) {
    const ProgramCase& c = GetParam();
    PipeOptions o;
    o.input = c.input;
    const auto f = RunWithPipes(o);
    ASSERT_FALSE(f.timedOut);
    EXPECT_EQ(f.status, c.status);
    EXPECT_EQ(f.out, c.out);
    EXPECT_EQ(f.err, "");
    // No escape sequence ever reaches a pipe.
    EXPECT_EQ(f.out.find('\x1b'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Program, PipedProgram,
    testing::Values(
        ProgramCase{"Quit", "0\n", 0, MenuText()},
        ProgramCase{"SamplingTheorem", "1\n5\n10\n\n0\n", 0, MenuText() + FiveOfTen + "\a" + MenuText()},
        ProgramCase{"WindowsLineEnds", "1\r\n5\r\n10\r\n\r\n0\r\n", 0, MenuText() + FiveOfTen + "\a" + MenuText()},
        ProgramCase{"UnknownOptionWithoutDisplay", "x\n", 1, MenuText() + NoGraphics},
        // A byte 3 from a pipe is a break where the reading reaches it:
        // everything before it is done first.
        ProgramCase{"CtrlCByteAfterTheSession", "1\n5\n10\n\n0\n\003", 0, MenuText() + FiveOfTen + "\a" + MenuText()},
        ProgramCase{"CtrlCByteInALine", "1\n5\n1\0030\n\n0\n", 255, MenuText() + BothQuestions + "^C\n"},
        // A NUL from a pipe is a control character, not half of an extended key.
        ProgramCase{"NulEndsTheNumber", std::string("1\n5\0\n10\n\n0\n", 11), 0,
                    MenuText() + FiveOfTen + "\a" + MenuText()},
        // Piped lines keep their control characters: a tab ends the number,
        // a tab first on the line is the option, a backspace edits nothing.
        ProgramCase{"TabEndsTheNumber", "1\n7\n21\t30\n\n0\n", 0, MenuText() + SevenOf21 + "\a" + MenuText()},
        ProgramCase{"TabFirstIsTheOption", "\t0\n0\n", 1, MenuText() + NoGraphics},
        ProgramCase{"BackspaceIsKept", "1\n5\n10\b\n\n0\n", 0, MenuText() + FiveOfTen + "\a" + MenuText()}),
    [](const auto& info) { return std::string(info.param.name); });

// A typo at a count prompt is no run-time error: the hint, the question again.
TEST(Program, ALetterAtTheCountPromptIsAskedAgain) {
    PipeOptions o;
    o.input = "1\nA\n5\n10\n\n0\n";
    const auto f = RunWithPipes(o);
    EXPECT_EQ(f.status, 0);
    EXPECT_NE(f.out.find("How many samples of the sine wave do you want to take?  "
                         "Please type a whole number from 1 to 200.\n"
                         "How many samples of the sine wave do you want to take?  "
                         "How many intermediate values do you want estimate?  \n"),
              std::string::npos)
        << f.out;
}

// CRC-16 with the polynomial x^16 + x^12 + x^5 + 1, starting from all ones,
// most significant bit first (its check value: 0x29B1 for "123456789").
std::uint16_t Crc16(const std::string& text) {
    std::uint16_t crc = 0xFFFF;
    for (unsigned char c : text)
        for (int bit = 7; bit >= 0; --bit) {
            const bool top = ((crc >> 15) ^ (c >> bit)) & 1;
            crc = static_cast<std::uint16_t>(crc << 1);
            if (top) crc ^= 0x1021;
        }
    return crc;
}

// The line of a source file that holds the text, counted from 1 (0: none, or more than one).
int LineOf(const std::string& file, const std::string& text) {
    std::ifstream in(std::string(FT_SOURCE_DIR) + "/" + file);
    std::string line;
    int found = 0;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.find(text) == std::string::npos) continue;
        if (found != 0) return 0;
        found = number;
    }
    return found;
}

// The report names the failing statement: the read of the second count, in
// the 1-D demonstration's source, as "SSSS:LLLL" with the CRC-16 of the
// file's name and the statement's line, both in hexadecimal.
TEST(Program, TheReportLocationIsTheFailingStatement) {
    ASSERT_EQ(Crc16("123456789"), 0x29B1);
    const std::string file = "demos/sampling_theorem_1d.cpp";
    const int line = LineOf(file, "text::TryReadInteger(reply)");
    ASSERT_NE(line, 0) << "the read of a count in " << file;
    char want[64];
    std::snprintf(want, sizeof want, "Runtime error 100 at %04X:%04X.\n", Crc16("sampling_theorem_1d.cpp"), line);
    PipeOptions o;
    o.input = "1\n5\n";
    const auto f = RunWithPipes(o);
    ASSERT_GE(f.out.size(), std::strlen(want));
    EXPECT_EQ(f.out.substr(f.out.size() - std::strlen(want)), want);
}

TEST(Program, EndOfInputIsRunTimeError100) {
    for (const char* input : {"", "1\n5\n"}) {
        PipeOptions o;
        o.input = input;
        const auto f = RunWithPipes(o);
        ASSERT_FALSE(f.timedOut) << input;
        EXPECT_EQ(f.status, 100) << input;
        EXPECT_TRUE(std::regex_search(f.out, std::regex("\nRuntime error 100 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n$")))
            << f.out;
    }
}

TEST(Program, ClosedOutputIsRunTimeError101OnStandardError) {
    PipeOptions o;
    o.input = "0\n";
    o.closeOutput = true;
    const auto f = RunWithPipes(o);
    EXPECT_EQ(f.signal, 0);  // not killed by SIGPIPE
    EXPECT_EQ(f.status, 101);
    EXPECT_TRUE(std::regex_match(f.err, std::regex("Runtime error 101 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n"))) << f.err;
}

TEST(Program, InterruptWhileWaitingEndsWithCaretC) {
    PipeOptions o;
    o.closeInput = false;  // the program waits at the prompt
    o.waitFor = "Option:  ";
    o.then = [](pid_t pid, int) { ::kill(pid, SIGINT); };
    const auto f = RunWithPipes(o);
    ASSERT_FALSE(f.timedOut);
    EXPECT_EQ(f.status, 255);
    EXPECT_EQ(f.out, MenuText() + "^C\n");
}

// Inputs far larger than any session, each finished well within a bound that
// linear time meets many times over and time growing with the square of the
// input misses by far.
struct LargeCase {
    const char* name;
    std::string input;
    std::string pattern;  // what the program writes after the menu
    int status;
};

void PrintTo(const LargeCase& c, std::ostream* os) { *os << c.name; }

class LargePipedInput : public testing::TestWithParam<LargeCase> {};

TEST_P(LargePipedInput, IsReadInLinearTime) {
    const LargeCase& c = GetParam();
    PipeOptions o;
    o.input = c.input;
    o.bound = std::chrono::seconds(10);
    const auto f = RunWithPipes(o);
    ASSERT_FALSE(f.timedOut) << "not finished within the bound";
    EXPECT_EQ(f.status, c.status);
    ASSERT_EQ(f.out.substr(0, MenuText().size()), MenuText());
    EXPECT_TRUE(std::regex_match(f.out.substr(MenuText().size()), std::regex(c.pattern))) << f.out.substr(0, 2000);
}

const std::string Samples = "How many samples of the sine wave do you want to take\\?  ";
const std::string Error100 = "\nRuntime error 100 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n";

INSTANTIATE_TEST_SUITE_P(
    Program, LargePipedInput,
    testing::Values(
        LargeCase{"TenMegabyteNumber", "1\n" + std::string(10'000'000, '0') + "\n",
                  Samples + "Please type a whole number from 1 to 200\\.\n" + Samples + Error100, 100},
        LargeCase{"TenMillionEmptyLines", "1\n" + std::string(10'000'000, '\n'), Samples + Error100, 100},
        // A session of megabyte lines: the option, the counts and the Enter
        // each with a long tail that is skipped.
        LargeCase{"MegabyteLines",
                  [] {
                      std::string in;
                      for (const char* head : {"1", "5 ", "10 ", ""}) in += head + std::string(1'000'000, 'x') + "\n";
                      for (int k = 0; k < 2; ++k) in += in;
                      return in + "0\n";
                  }(),
                  "(How many samples[^]*?\a" + std::regex_replace(MenuText(), std::regex("[.?]"), "\\$&") + "){4}", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A signal while the program waits for a key is never lost, however close it
// comes to the start of the wait: many runs, each with a generous bound.
struct SignalCase {
    const char* name;
    int signal;
    int runs;
    int status;         // -1: ended by the signal itself
    std::string after;  // written after the menu
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class SignalWhileWaiting : public testing::TestWithParam<SignalCase> {};

TEST_P(SignalWhileWaiting, EndsTheProgramEveryTime) {
    const SignalCase& c = GetParam();
    int failures = 0;
    for (int run = 0; run < c.runs && failures < 3; ++run) {
        PipeOptions o;
        o.closeInput = false;
        o.waitFor = "Option:  ";
        o.then = [&](pid_t pid, int) { ::kill(pid, c.signal); };
        const auto f = RunWithPipes(o);
        const bool ok = !f.timedOut && f.out == MenuText() + c.after &&
                        (c.status < 0 ? f.signal == c.signal : f.status == c.status && f.signal == 0);
        if (!ok) ++failures;
        EXPECT_TRUE(ok) << "run " << run << (f.timedOut ? ": timed out" : "") << ", status " << f.status << ", signal "
                        << f.signal << ", output " << testing::PrintToString(f.out);
    }
}

INSTANTIATE_TEST_SUITE_P(Program, SignalWhileWaiting,
                         testing::Values(SignalCase{"Interrupt", SIGINT, 300, 255, "^C\n"},
                                         SignalCase{"Terminate", SIGTERM, 60, -1, ""},
                                         SignalCase{"HangUp", SIGHUP, 60, -1, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// A key and a signal at the same moment, in either order: the break wins,
// whether the key was read first or not.
TEST(Program, InterruptAtTheSameMomentAsAKeyEndsWithCaretC) {
    const std::regex expected(std::regex_replace(MenuText(), std::regex("[.?]"), "\\$&") +
                              "(How many samples of the sine wave do you want to take\\?  )?\\^C\n");
    for (int run = 0; run < 100; ++run) {
        PipeOptions o;
        o.closeInput = false;
        o.waitFor = "Option:  ";
        o.then = [run](pid_t pid, int input) {
            if (run % 2 == 0) (void)!::write(input, "1\n", 2);
            ::kill(pid, SIGINT);
            if (run % 2 == 1) (void)!::write(input, "1\n", 2);
        };
        const auto f = RunWithPipes(o);
        ASSERT_FALSE(f.timedOut) << "run " << run;
        EXPECT_EQ(f.status, 255) << "run " << run;
        EXPECT_TRUE(std::regex_match(f.out, expected)) << "run " << run << ": " << f.out;
    }
}

}  // namespace
