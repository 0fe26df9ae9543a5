// The built program started with standard descriptors that are closed, point
// the wrong way or fail, and with an output that nobody reads: it always ends,
// promptly, by the rule for a failed read (run-time error 100) or write (101),
// or by the signal it was sent.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <regex>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/memory_console.h"
#include "tests/support/typing.h"

namespace {

using support::GraphicsChoice;
using support::KeysFor;
using support::MenuText;
using support::PipeOptions;
using support::RunWithPipes;
using support::SamplingTheorem;
using Clock = std::chrono::steady_clock;

// Where the run-time error report is expected.
enum class Report { None, Out, Err };

struct DescriptorCase {
    const char* name;
    std::function<void()> inChild;  // after fork: only open, close, dup2, pipe
    bool closeOutput;               // standard output: a pipe whose reader has gone
    int status;
    bool menu;      // the menu reaches standard output
    Report report;  // the report's line, for a status of 100 or 101
};

void PrintTo(const DescriptorCase& c, std::ostream* os) { *os << c.name; }

// `path` opened with `flags` in place of descriptor `fd`.
void Reopen(int fd, const char* path, int flags) {
    const int opened = ::open(path, flags);
    if (opened < 0) ::_exit(126);
    if (opened != fd) {
        ::dup2(opened, fd);
        ::close(opened);
    }
}

// Descriptor `fd` as the end of a pipe that points the wrong way: the writing
// end as standard input, the reading end as an output. The other end stays open
// (in the program itself), so the pipe never shows an end.
void WrongEndOfAPipe(int fd) {
    int p[2];
    if (::pipe(p) != 0) ::_exit(126);
    const int wrong = fd == 0 ? p[1] : p[0];
    ::dup2(wrong, fd);
    ::close(wrong);
}

class StandardDescriptors : public testing::TestWithParam<DescriptorCase> {};

TEST_P(StandardDescriptors, EndPromptlyWithTheStatusOfTheFailedReadOrWrite) {
    const DescriptorCase& c = GetParam();
    PipeOptions o;
    o.input = "0\n";
    o.inChild = c.inChild;
    o.closeOutput = c.closeOutput;
    o.bound = std::chrono::seconds(2);
    const auto start = Clock::now();
    const auto f = RunWithPipes(o);
    const auto seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("[ measured ] %s ended after %.3f s\n", c.name, seconds);
    ASSERT_FALSE(f.timedOut) << "still running after the bound";
    EXPECT_LT(seconds, 2.0);
    EXPECT_EQ(f.signal, 0);
    EXPECT_EQ(f.status, c.status);

    std::string out = f.out, err = f.err;
    if (c.menu) {
        ASSERT_EQ(out.substr(0, MenuText().size()), MenuText()) << out;
        out.erase(0, MenuText().size());
    }
    const std::string report = c.status == 100 || c.status == 101
                                   ? "Runtime error " + std::to_string(c.status) + " at [0-9A-F]{4}:[0-9A-F]{4}\\.\n"
                                   : "";
    // On standard output the report starts a line of its own, after the prompt.
    EXPECT_TRUE(std::regex_match(out, std::regex(c.report == Report::Out ? "\n" + report : "")))
        << testing::PrintToString(f.out);
    EXPECT_TRUE(std::regex_match(err, std::regex(c.report == Report::Err ? report : "")))
        << testing::PrintToString(f.err);
}

INSTANTIATE_TEST_SUITE_P(
    Program, StandardDescriptors,
    testing::Values(
        // No input: the menu, then the failed read of the option.
        DescriptorCase{"StdinClosed", [] { ::close(0); }, false, 100, true, Report::Out},
        DescriptorCase{"StdinADirectory", [] { Reopen(0, "/", O_RDONLY | O_DIRECTORY); }, false, 100, true,
                       Report::Out},
        DescriptorCase{"StdinWriteOnly", [] { Reopen(0, "/dev/null", O_WRONLY); }, false, 100, true, Report::Out},
        DescriptorCase{"StdinTheWritingEndOfAPipe", [] { WrongEndOfAPipe(0); }, false, 100, true, Report::Out},
        // The end of input at the first read.
        DescriptorCase{"StdinDevNull", [] { Reopen(0, "/dev/null", O_RDONLY); }, false, 100, true, Report::Out},
        // No output: the menu's first line fails; the report goes to standard error.
        DescriptorCase{"StdoutClosed", [] { ::close(1); }, false, 101, false, Report::Err},
        DescriptorCase{"StdoutReadOnly", [] { Reopen(1, "/dev/null", O_RDONLY); }, false, 101, false, Report::Err},
        DescriptorCase{"StdoutTheReadingEndOfAPipe", [] { WrongEndOfAPipe(1); }, false, 101, false, Report::Err},
        DescriptorCase{"StdoutDevFull", [] { Reopen(1, "/dev/full", O_WRONLY); }, false, 101, false, Report::Err},
        DescriptorCase{"StdoutAClosedPipe", nullptr, true, 101, false, Report::Err},
        // Neither: the menu is written before anything is read, so the write fails first.
        DescriptorCase{"StdinAndStdoutClosed",
                       [] {
                           ::close(0);
                           ::close(1);
                       },
                       false, 101, false, Report::Err},
        // Standard error is not needed on the way to option 0...
        DescriptorCase{"StderrClosed", [] { ::close(2); }, false, 0, true, Report::None},
        DescriptorCase{"StderrReadOnly", [] { Reopen(2, "/dev/null", O_RDONLY); }, false, 0, true, Report::None},
        // ... and without it a failed write ends with the status alone.
        DescriptorCase{"StdoutAndStderrClosed",
                       [] {
                           ::close(1);
                           ::close(2);
                       },
                       false, 101, false, Report::None},
        DescriptorCase{"AllThreeClosed",
                       [] {
                           for (int fd : {0, 1, 2}) ::close(fd);
                       },
                       false, 101, false, Report::None}),
    [](const auto& info) { return std::string(info.param.name); });

// The descriptors the program opens for itself never take the place of a
// closed standard one: with standard error closed, descriptor 2 of the waiting
// program is a stand-in that fails every write, and a break still ends it.
TEST(StandardDescriptorsHeld, NoDescriptorOfTheProgramsOwnTakesAClosedOnesPlace) {
    PipeOptions o;
    o.closeInput = false;
    o.inChild = [] { ::close(2); };
    o.waitFor = "Option:  ";
    std::string second;
    o.then = [&](pid_t pid, int) {
        char link[256] = {};
        const std::string path = "/proc/" + std::to_string(pid) + "/fd/2";
        const ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
        second = n > 0 ? std::string(link, static_cast<std::size_t>(n)) : "(closed)";
        ::kill(pid, SIGINT);
    };
    const auto f = RunWithPipes(o);
    ASSERT_FALSE(f.timedOut);
    EXPECT_EQ(second, "/dev/null");
    EXPECT_EQ(f.status, 255);
    EXPECT_EQ(f.out, MenuText() + "^C\n");
}

// A signal while the program's output is a pipe that nobody reads, full, and
// the program waits to write more: the signal ends it at once, every time. A
// break ends it with 255; its "^C" is not waited for.
struct StalledCase {
    const char* name;
    int signal;
    int runs;
    int status;            // -1: ended by the signal itself
    bool picture = false;  // on a terminal: stalled while a graphics screen is drawn
};

void PrintTo(const StalledCase& c, std::ostream* os) { *os << c.name; }

// Ended in time, and as the case says: by the signal itself or with its status.
void ExpectEndedAsAsked(const StalledCase& c, const support::Finished& f, double seconds, int run) {
    ASSERT_FALSE(f.timedOut) << "run " << run << ": still running after the bound";
    ASSERT_LT(seconds, 1.0) << "run " << run;
    if (c.status < 0) {
        ASSERT_EQ(f.signal, c.signal) << "run " << run;
    } else {
        ASSERT_EQ(f.signal, 0) << "run " << run;
        ASSERT_EQ(f.status, c.status) << "run " << run;
    }
}

class SignalWhileOutputStalls : public testing::TestWithParam<StalledCase> {};

TEST_P(SignalWhileOutputStalls, EndsTheProgramAtOnce) {
    const StalledCase& c = GetParam();
    // Option 1 with the largest counts, again and again: far more than the
    // pipe holds. The input stays open, so that only the signal can end it.
    std::string input;
    for (int k = 0; k < 20; ++k) input += KeysFor(SamplingTheorem(200, 200), "\n") + "\n";
    double slowest = 0;
    for (int run = 0; run < c.runs; ++run) {
        PipeOptions o;
        o.input = input;
        o.closeInput = false;
        o.stallOutput = true;
        o.bound = std::chrono::seconds(10);
        Clock::time_point sent{};
        o.then = [&](pid_t pid, int) {
            sent = Clock::now();
            ::kill(pid, c.signal);
        };
        const auto f = RunWithPipes(o);
        const auto ended = Clock::now();
        ASSERT_NE(sent, Clock::time_point{}) << "run " << run << ": the output never stalled";
        const double seconds = std::chrono::duration<double>(ended - sent).count();
        slowest = std::max(slowest, seconds);
        ASSERT_NO_FATAL_FAILURE(ExpectEndedAsAsked(c, f, seconds, run));
    }
    std::printf("[ measured ] %s: %d runs, the slowest ended %.3f s after the signal\n", c.name, c.runs, slowest);
}

INSTANTIATE_TEST_SUITE_P(Program, SignalWhileOutputStalls,
                         testing::Values(StalledCase{"Interrupt", SIGINT, 50, 255},
                                         StalledCase{"Terminate", SIGTERM, 10, -1},
                                         StalledCase{"HangUp", SIGHUP, 10, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same on a terminal that has stopped reading what the program shows: the
// signal ends it promptly, and the terminal's modes are restored all the same.
void ExpectModesRestored(const support::PtyChild& p) {
    const termios now = p.Modes();
    const termios& start = p.ModesAtStart();
    EXPECT_EQ(now.c_lflag, start.c_lflag);
    EXPECT_EQ(now.c_iflag, start.c_iflag);
}

class SignalWhileTerminalStalls : public testing::TestWithParam<StalledCase> {};

TEST_P(SignalWhileTerminalStalls, EndsTheProgramWithTheTerminalRestored) {
    const StalledCase& c = GetParam();
    // Option 1's lists forty times, or option 4's first screen as a sixel
    // picture at sixteen times the size, far more than a pseudo-terminal holds.
    std::string keys = c.picture ? KeysFor(GraphicsChoice('4')) : "";
    for (int k = 0; k < 40 && !c.picture; ++k) keys += KeysFor(SamplingTheorem(200, 200)) + "\r";
    double slowest = 0;
    for (int run = 0; run < c.runs; ++run) {
        support::PtyChild p;
        ASSERT_TRUE(p.Expect("Option:  "));
        ASSERT_TRUE(p.Type(keys));
        if (c.picture) {
            ASSERT_TRUE(p.Expect("\x1b[c"));
            ASSERT_TRUE(p.Type("\x1b[4;8000;10240t\x1b[?62;4c"));
        }
        ASSERT_TRUE(support::Eventually([&] { return p.OutputFull() && p.Sleeping(); }))
            << "run " << run << ": the output never stalled";
        const auto sent = Clock::now();
        p.Signal(c.signal);
        const auto f = p.WaitUnread(std::chrono::seconds(10));
        const double seconds = std::chrono::duration<double>(Clock::now() - sent).count();
        slowest = std::max(slowest, seconds);
        ASSERT_NO_FATAL_FAILURE(ExpectEndedAsAsked(c, f, seconds, run));
        ExpectModesRestored(p);
    }
    std::printf("[ measured ] %s: %d runs, the slowest ended %.3f s after the signal\n", c.name, c.runs, slowest);
}

INSTANTIATE_TEST_SUITE_P(Terminal, SignalWhileTerminalStalls,
                         testing::Values(StalledCase{"Interrupt", SIGINT, 10, 255},
                                         StalledCase{"Terminate", SIGTERM, 5, -1},
                                         StalledCase{"InterruptDuringAPicture", SIGINT, 5, 255, true},
                                         StalledCase{"TerminateDuringAPicture", SIGTERM, 5, -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
