// The built program, run with its standard streams on pipes.
#include <gtest/gtest.h>

#include <signal.h>

#include <regex>

#include "tests/support/child_process.h"
#include "tests/support/memory_console.h"

namespace {

using support::MenuText;
using support::PipeOptions;
using support::RunWithPipes;

// Piped input is not echoed, so both prompts share the first line. The five samples lie 72 degrees
// apart (sin 72 = 0.951), and the ten intermediate points run from 18 degrees in steps of 36 (sin
// 18 = 0.309, sin 54 = 0.809).
const std::string FiveOfTen =
    "How many samples of the sine wave do you want to take?  How many intermediate values do you want estimate?  \n"
    "Sampled sine wave data:\n0.000  0.951  0.588  -0.588  -0.951  \n\n"
    "Actual intermediate values for sine wave:\n"
    "0.309 0.809 1.000 0.809 0.309 -0.309 -0.809 -1.000 -0.809 -0.309 \n\n"
    "Intermediate values retrieved using the Sampling Theorem:\n"
    "0.219 0.757 1.030 0.825 0.304 -0.304 -0.825 -1.030 -0.757 -0.219 \n";

struct ProgramCase {
    const char* name;
    std::string input;
    int status;
    std::string out;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on failure, so it
// must stay in the namespace of ProgramCase.
void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

class PipedProgram : public testing::TestWithParam<ProgramCase> {};

TEST_P(PipedProgram, ExactOutputAndStatus) {
    const ProgramCase& c = GetParam();
    PipeOptions o;
    o.input = c.input;
    const auto f = RunWithPipes(o);
    // A fatal check, because status and output mean little after a timeout.
    ASSERT_FALSE(f.timedOut);
    EXPECT_EQ(f.status, c.status);
    EXPECT_EQ(f.out, c.out);
    EXPECT_EQ(f.err, "");
    // No escape sequence ever reaches a pipe.
    EXPECT_EQ(f.out.find('\x1b'), std::string::npos);
}

// In SamplingTheorem, 1 picks the option, 5 and 10 answer the two prompts, the empty line leads
// back to the menu and 0 quits. Names become part of the test name, so they must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Program, PipedProgram,
    testing::Values(ProgramCase{"Quit", "0\n", 0, MenuText()},
                    ProgramCase{"SamplingTheorem", "1\n5\n10\n\n0\n", 0, MenuText() + FiveOfTen + "\a" + MenuText()},
                    ProgramCase{"WindowsLineEnds", "1\r\n5\r\n10\r\n\r\n0\r\n", 0,
                                MenuText() + FiveOfTen + "\a" + MenuText()},
                    ProgramCase{"UnknownOptionWithoutDisplay", "x\n", 1,
                                MenuText() + "Graphics error:  Graphics hardware not detected\nProgram aborted...\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Program, LetterAtTheCountPromptIsRunTimeError106) {
    PipeOptions o;
    o.input = "1\nA\n";
    const auto f = RunWithPipes(o);
    EXPECT_EQ(f.status, 106);
    // The inner replace puts a backslash before each dot and question mark of the menu so that
    // they match literally. Any other regex metacharacter added to the menu text must join that
    // bracket set.
    EXPECT_TRUE(std::regex_match(
        f.out, std::regex(std::regex_replace(MenuText(), std::regex("[.?]"), "\\$&") +
                          "How many samples of the sine wave do you want to take\\?  \n"
                          "Runtime error 106 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n")))
        << f.out;
}

TEST(Program, TheReportLocationIsStable) {
    PipeOptions o;
    o.input = "1\nA\n";
    // Two separate runs must agree on the hexadecimal digits, which the pattern in the test above
    // leaves open.
    EXPECT_EQ(RunWithPipes(o).out, RunWithPipes(o).out);
}

TEST(Program, EndOfInputIsRunTimeError100) {
    // The first input ends before any option is read, the second after the sample count.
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
    // With end of input the program would stop with error 100 instead of waiting for the signal.
    o.closeInput = false;  // the program waits at the prompt
    o.waitFor = "Option:  ";
    o.then = [](pid_t pid) { ::kill(pid, SIGINT); };
    const auto f = RunWithPipes(o);
    ASSERT_FALSE(f.timedOut);
    EXPECT_EQ(f.status, 255);
    EXPECT_EQ(f.out, MenuText() + "^C\n");
}

}  // namespace
