// The built program's command line: --help and --version answer without
// starting the menu, anything else is refused on standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"

namespace {

using support::PipeOptions;
using support::RunWithPipes;

#if defined(FT_EXPORT_BUILT)
// The seven leading spaces put the name under the one after "Usage: ". Both macros must be string
// literals, since Usage joins them to its neighbours at compile time.
#define EXPORT_SYNOPSIS "       fourier-tutor --export DIR [--counts S/I[,S/I...]] [--set NAME=VALUE ...]\n"
#define EXPORT_OPTIONS \
    "  --export DIR       write every screen of options 2 to 5 as PNG images, index.html\n" \
    "                     and index.md showing them with their captions, and option 1's\n" \
    "                     lists (CSV), picture (PNG) and sounds (WAV) into DIR (made if\n" \
    "                     missing), without any window or sound device\n" \
    "  --counts S/I,...   the samples and intermediate values of option 1's lists\n" \
    "                     (default 5/10,10/10,20/40)\n" \
    "  --set periods=M    also options 2 and 3 with M periods (1 to 7)\n" \
    "  --set constant=C   also option 4 with C added (-4 to 4 in steps of 0.5)\n" \
    "  --set block=B      also option 5 with a B x B block (0, 2, 4 ... 14)\n" \
    "  --set mask=K       also option 5 with the mask K (stop or pass)\n" \
    "  --set frequency=F  also option 1 with F periods across the window (1 to 20)\n" \
    "  --set phase=P      also option 1 at a phase of P degrees (0, 15 ... 345)\n" \
    "  --set rebuild=R    also option 1 rebuilt by R: sum (the sinc sum) or periodic\n"
#else
// Defined in this branch too, because Usage names both macros whether or not the export is built.
#define EXPORT_SYNOPSIS ""
#define EXPORT_OPTIONS ""
#endif

// The help text is compared character for character, so a change of wording or spacing in the
// program has to be repeated here and, for the export options, in the macros above.
const std::string Usage = "Usage: fourier-tutor [--help | --version | --palette NAME]\n" EXPORT_SYNOPSIS
                          "\n"
                          "Demonstrations of the sampling theorem and of Fourier optics, chosen from\n"
                          "a menu: a sine wave sampled and rebuilt, 2-D sampling, phase contrast,\n"
                          "an amplitude filter. The pictures appear in a window where there is a\n"
                          "desktop, else inside the terminal.\n"
                          "\n"
                          "  --help             show this text and end\n"
                          "  --version          show the version and end\n"
                          "  --palette NAME     show the pictures in these colours: standard (the 16 PC\n"
                          "                     colours), grey (black to white) or ordered (black through\n"
                          "                     red to pale yellow, readable with any colour vision);\n"
                          "                     P on a picture changes them\n" EXPORT_OPTIONS
                          "\n"
                          "See fourier-tutor(1).\n";

// Puts the argument between plain quotes as it is, so it fits only printable arguments without a
// quote. Cases with control characters spell out the $'...' form themselves.
std::string Refusal(const std::string& argument) {
    return "fourier-tutor: unexpected argument '" + argument + "' (see fourier-tutor --help)\n";
}

// Takes the name alone: for --palette=Grey the message shows 'Grey', without the option in front.
std::string NoPalette(const std::string& name) {
    return "fourier-tutor: no palette '" + name + "' (it is standard, grey or ordered)\n";
}

// Both streams are compared whole. The status is 0 for an answer, 2 for a refused command line and
// 1 where the export can't make its directory.
struct ArgumentCase {
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string err;
};

// The program run with the case's arguments (and option 0 on its input),
// its status and both streams as the case has them.
support::Finished ExpectAnswer(const ArgumentCase& c) {
    PipeOptions o;
    o.arguments = c.arguments;
    // Should the menu start by mistake, this choice is there to end it, so the case fails on its
    // output rather than by waiting for input.
    o.input = "0\n";
    auto f = RunWithPipes(o);
    EXPECT_FALSE(f.timedOut);
    // After a timeout the status and streams would only add misleading failures. The caller still
    // gets the result, with whatever it holds.
    if (f.timedOut) return f;
    EXPECT_EQ(f.status, c.status);
    EXPECT_EQ(f.out, c.out);
    EXPECT_EQ(f.err, c.err);
    return f;
}

// A menu session waits on standard input: were the menu started, its text
// would be in the output and the status that of option 0.
TEST(ProgramArguments, AnswerOrRefuseWithoutStartingTheMenu) {
    // The refusals also fix which argument is named. --help and --version must stand alone, so
    // "--version --help" is refused for its second word. --palette without a name is itself the
    // unexpected argument, and a later --palette is still read, so "x" is reported after a valid
    // "ordered".
    const ArgumentCase cases[] = {
        {{"--help"}, 0, Usage, ""},
        {{"--version"}, 0, "fourier-tutor " FT_PROJECT_VERSION "\n", ""},
        {{"-h"}, 2, "", Refusal("-h")},
        {{"--helpx"}, 2, "", Refusal("--helpx")},
        {{"-"}, 2, "", Refusal("-")},
        {{""}, 2, "", Refusal("")},
        {{"1"}, 2, "", Refusal("1")},
        {{"--help", "extra"}, 2, "", Refusal("extra")},
        {{"--version", "--help"}, 2, "", Refusal("--help")},
        {{"first", "--help"}, 2, "", Refusal("first")},
        {{"--palette"}, 2, "", Refusal("--palette")},
        {{"--palette", "pink"}, 2, "", NoPalette("pink")},
        {{"--palette=Grey"}, 2, "", NoPalette("Grey")},
        {{"--palette="}, 2, "", NoPalette("")},
        {{"--palette", "grey", "--help"}, 2, "", Refusal("--help")},
        {{"--palette", "grey", "extra"}, 2, "", Refusal("extra")},
        {{"--palette", "ordered", "--palette", "x"}, 2, "", NoPalette("x")},
    };
    for (const auto& c : cases) {
        std::string shown;
        // The quotes keep the empty argument visible in the trace.
        for (const auto& a : c.arguments) shown += " '" + a + "'";
        SCOPED_TRACE("arguments:" + shown);
        ExpectAnswer(c);
    }
}

// Arguments with control characters, quotes or bytes that are no text: every
// message stays one line that shows the argument in the $'...' form a shell
// reads back, with the status of today's messages.
TEST(ProgramArguments, EveryMessageIsOneLine) {
    // Must outlive the cases, since the export case names a path inside its directory.
    const support::Scratch scratch;
    // The newline is part of the directory's name. Nothing creates that directory, so making "out"
    // below it fails for want of a parent.
    const std::string missing = scratch.Path() + "/missing\n";
    const std::string usage = " (see fourier-tutor --help)\n";
    const std::string names = " (it is standard, grey or ordered)\n";
    // A doubled backslash in the expected text stands for the one the program prints: a real
    // newline goes in, and a backslash and an n come out. A quote inside $'...' gets a backslash
    // as well. The last case has the two bytes of a UTF-8 control character and a byte that is
    // never valid UTF-8, each shown in hexadecimal.
    std::vector<ArgumentCase> cases = {
        {{"two\nlines"}, 2, "", "fourier-tutor: unexpected argument $'two\\nlines'" + usage},
        {{"--palette", "grey", "\x1b[2J\r"}, 2, "", "fourier-tutor: unexpected argument $'\\x1b[2J\\r'" + usage},
        {{"--palette", "grey\n"}, 2, "", "fourier-tutor: no palette $'grey\\n'" + names},
        {{"--palette=it's\tgrey"}, 2, "", "fourier-tutor: no palette $'it\\'s\\tgrey'" + names},
        {{"--palette", "\xc2\x9b[2J\xff"}, 2, "", "fourier-tutor: no palette $'\\xc2\\x9b[2J\\xff'" + names},
    };
#if defined(FT_EXPORT_BUILT)
    const std::string bad = "fourier-tutor: bad ";
    // The messages quote different parts: the whole NAME=VALUE for a bad value, only the name when
    // that is unknown, and only the faulty pair of a --counts list. In "5/10,\n" the first pair is
    // good, so just the newline is shown.
    cases.insert(
        cases.end(),
        {
            {{"--export", "out", "--set", "periods=9\nperiods=1"},
             2,
             "",
             bad + "--set $'periods=9\\nperiods=1': periods are a whole number from 1 to 7" + usage},
            {{"--export", "out", "--set", "colour\n=1"},
             2,
             "",
             "fourier-tutor: unknown --set name $'colour\\n' (periods, constant, block, mask, frequency, phase or "
             "rebuild)" +
                 usage},
            {{"--export", "out", "--counts", "5/10,\n"},
             2,
             "",
             bad + "--counts $'\\n': each pair is S/I, two whole numbers" + usage},
            {{"--export", "out", "\t--colour"}, 2, "", "fourier-tutor: unexpected argument $'\\t--colour'" + usage},
            {{"--export", missing + "/out"},
             1,
             "",
             "fourier-tutor: cannot create directory $'" + scratch.Path() +
                 "/missing\\n/out': No such file or directory\n"},
        });
#endif
    for (const auto& c : cases) {
        std::string shown;
        // PrintToString escapes control characters, so the trace stays readable where plain quotes
        // would let them through.
        for (const auto& a : c.arguments) shown += " " + testing::PrintToString(a);
        SCOPED_TRACE("arguments:" + shown);
        const auto f = ExpectAnswer(c);
        // One line: no control character before its end.
        ASSERT_FALSE(f.err.empty());
        // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
        // control characters. A count of one, together with the check that the last character is a
        // newline, leaves no room for another control character earlier in the message.
        EXPECT_EQ(std::count_if(f.err.begin(), f.err.end(),
                                [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f; }),
                  1);
        EXPECT_EQ(f.err.back(), '\n');
    }
}

}  // namespace
