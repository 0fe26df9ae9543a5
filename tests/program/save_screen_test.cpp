// S at a graphics screen's pause saves the screen on view as a PNG file in the
// current directory: in a real window (xdotool's key events), in a tmux pane
// and on a pseudo-terminal answering as a sixel terminal. Each file holds the
// frame the program draws, index for index, in the colours shown, with the
// screen's caption as its description; the next S gets the next free name;
// a directory that cannot take the file says why and changes nothing else.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/palettes.h"
#include "graph/screen.h"
#include "tests/support/child_process.h"
#include "tests/support/desktop.h"
#include "tests/support/kitty_reader.h"
#include "tests/support/level_colours.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/straight_runs.h"
#include "tests/support/typing.h"
#include "text/control_sequences.h"

namespace {

using namespace support;

// Every name in the directory but . and .., sorted; hidden ones too.
std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<unsigned char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The keys a caption ends with, which the line after a save keeps.
std::string KeysOf(const std::string& caption) { return caption.substr(caption.rfind(". ") + 2); }

std::string SavedLine(const std::string& name, const std::string& dir, const std::string& caption) {
    return "Saved " + name + " in " + dir + ". " + KeysOf(caption);
}

std::string SavedName(char option, int screen, int copy) {
    return std::string("fourier-tutor-") + option + "-" + std::to_string(screen) +
           (copy > 1 ? "-" + std::to_string(copy) : "") + ".png";
}

// The file is the frame through the standard colours, with the caption as
// its description; empty when it is, else what is wrong.
std::string WrongIn(const std::string& path, const graph::Frame& frame, const std::string& caption) {
    const std::vector<unsigned char> bytes = Bytes(path);
    if (bytes.empty()) return path + " is empty or missing";
    PngImage png;
    try {
        png = ReadIndexedPng(bytes);
    } catch (const std::exception& e) {
        return path + ": " + e.what();
    }
    if (png.width != graph::Width || png.height != graph::Height)
        return "size " + std::to_string(png.width) + " x " + std::to_string(png.height);
    if (!std::equal(frame.begin(), frame.end(), png.indices.begin(), png.indices.end()))
        return "the indices are not the frame's";
    std::vector<unsigned char> palette;
    for (const auto& c : graph::Palette) palette.insert(palette.end(), {c.r, c.g, c.b});
    if (png.palette != palette) return "the palette is not the colours shown";
    const auto d = png.texts.find("Description");
    if (d == png.texts.end()) return "no description";
    if (d->second != caption) return "the description is \"" + d->second + "\"";
    return "";
}

// A screen of an option, where S is typed.
struct SaveCase {
    const char* name;
    char option;
    int screen;  // from 1
};
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

// ---- In a window ------------------------------------------------------------

class SaveScreenWindow : public testing::TestWithParam<SaveCase> {};

TEST_P(SaveScreenWindow, STwiceGivesTwoFilesOfTheFrameAndTheTitleSaysWhere) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    const SaveCase& c = GetParam();
    const OptionScreens run = StraightRun(c.option);
    const auto k = static_cast<std::size_t>(c.screen - 1);
    ASSERT_LT(k + 1, run.frames.size());
    Scratch dir;
    ASSERT_FALSE(dir.Path().empty());
    std::unique_ptr<PtyChild> child;
    {
        const StartedIn in(dir.Path());
        ASSERT_TRUE(in.Changed());
        child = std::make_unique<PtyChild>(std::vector<std::string>{"WAYLAND_DISPLAY"});
    }
    PtyChild& p = *child;
    ASSERT_TRUE(p.Expect("Option:  "));
    ASSERT_EQ(Choose(OnThePty(p), GraphicsChoice(c.option)), "");
    std::string id;
    ASSERT_TRUE(Eventually([&] { return !(id = VisibleWindow(p.Pid())).empty(); }, std::chrono::seconds(40)))
        << "no window";
    const auto key = [&](const char* name) { KeyInto(id, name); };
    const auto titled = [&](const std::string& title) {
        return Eventually([&] { return WindowName(id) == title; }, std::chrono::seconds(40));
    };
    for (std::size_t before = 0; before < k; ++before) {
        ASSERT_TRUE(titled(run.captions[before])) << WindowName(id);
        key("Return");
    }
    ASSERT_TRUE(titled(run.captions[k])) << WindowName(id);
    for (int copy = 1; copy <= 2; ++copy) {
        const std::string name = SavedName(c.option, c.screen, copy);
        key(copy == 1 ? "s" : "S");
        ASSERT_TRUE(titled(SavedLine(name, dir.Path(), run.captions[k]))) << WindowName(id);
        EXPECT_EQ(WrongIn(dir.Path() + "/" + name, run.frames[k], run.captions[k]), "");
    }
    // Sorted: "-2.png" before ".png".
    EXPECT_EQ(Names(dir.Path()),
              (std::vector<std::string>{SavedName(c.option, c.screen, 2), SavedName(c.option, c.screen, 1)}));
    // The next screen has its own caption again.
    key("Return");
    ASSERT_TRUE(titled(run.captions[k + 1])) << WindowName(id);
    key("Escape");
    ASSERT_TRUE(p.Expect("Option:  ", std::chrono::seconds(40)));
    p.Type("0\r");
    EXPECT_EQ(p.Wait(std::chrono::seconds(40)).status, 0);
}

INSTANTIATE_TEST_SUITE_P(Program, SaveScreenWindow,
                         testing::Values(SaveCase{"Option2Screen1", '2', 1}, SaveCase{"Option3Screen2", '3', 2},
                                         SaveCase{"Option4Screen3", '4', 3}, SaveCase{"Option5Screen6", '5', 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- On a sixel terminal ----------------------------------------------------

// The replies of a terminal of 80 x 25 cells in 1000 x 600 pixels that shows
// sixel images, and the caption's row as the program writes it there.
const std::string SixelReply = "\x1b[4;600;1000t\x1b[?62;4c";
std::string CaptionRow(const std::string& text) { return "\x1b[0m\x1b[21;1H\x1b[K" + text.substr(0, 80); }

// The program (started by `command`, where given) on a sixel terminal in the
// directory, at screen `screen` of the option (its caption row written).
std::unique_ptr<PtyChild> SixelAt(const std::string& dir, const OptionScreens& run, char option, int screen,
                                  const std::vector<std::string>& command = {}) {
    std::unique_ptr<PtyChild> child;
    {
        const StartedIn in(dir);
        if (!in.Changed()) return nullptr;
        child = std::make_unique<PtyChild>(std::vector<std::string>{"DISPLAY", "WAYLAND_DISPLAY"},
                                           std::vector<std::string>{}, command);
    }
    PtyChild& p = *child;
    if (!p.Expect("Option:  ") || !Choose(OnThePty(p), GraphicsChoice(option), SixelReply).empty()) return nullptr;
    for (int k = 0; k < screen; ++k) {
        if (!p.Expect(CaptionRow(run.captions[static_cast<std::size_t>(k)]))) return nullptr;
        if (k + 1 < screen) p.Type("\r");
    }
    return child;
}

class SaveScreenSixel : public testing::TestWithParam<SaveCase> {};

TEST_P(SaveScreenSixel, STwiceGivesTwoFilesOfTheFrameAndTheCaptionRowSaysWhere) {
    const SaveCase& c = GetParam();
    const OptionScreens run = StraightRun(c.option);
    const auto k = static_cast<std::size_t>(c.screen - 1);
    Scratch dir;
    auto child = SixelAt(dir.Path(), run, c.option, c.screen);
    ASSERT_TRUE(child);
    PtyChild& p = *child;
    for (int copy = 1; copy <= 2; ++copy) {
        const std::string name = SavedName(c.option, c.screen, copy);
        p.Type(copy == 1 ? "s" : "S");
        ASSERT_TRUE(p.Expect(CaptionRow(SavedLine(name, dir.Path(), run.captions[k]))));
        EXPECT_EQ(WrongIn(dir.Path() + "/" + name, run.frames[k], run.captions[k]), "");
    }
    EXPECT_EQ(Names(dir.Path()).size(), 2u);
    p.Type("\r");
    ASSERT_TRUE(p.Expect(CaptionRow(run.captions[k + 1])));
    p.Type("\x1b");
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    EXPECT_EQ(p.Wait().status, 0);
}

INSTANTIATE_TEST_SUITE_P(Program, SaveScreenSixel,
                         testing::Values(SaveCase{"Option3Screen1", '3', 1}, SaveCase{"Option5Screen3", '5', 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// S at a screen shown in a ramp, chosen by P or by --palette: the file holds
// the frame, and its palette, looked up at the legend's swatches, gives the
// ramp's colours of levels 0 to 15 in turn, each lighter than the last, and
// at the middle of every cell its level's colour.
struct RampCase {
    const char* name;
    const char* palette;  // --palette's set, or none
    const char* keys;     // typed at the screen before S
    const char* set;      // the set the screen is shown in then
};
void PrintTo(const RampCase& c, std::ostream* os) { *os << c.name; }

// Empty where the file is the frame with the levels in order in the set.
std::string LevelsWrongIn(const std::string& path, const graph::Frame& frame, const graph::Readout& readout,
                          const palettes::NamedColours& set) {
    const std::vector<unsigned char> bytes = Bytes(path);
    if (bytes.empty()) return path + " is empty or missing";
    PngImage png;
    try {
        png = ReadIndexedPng(bytes);
    } catch (const std::exception& e) {
        return path + ": " + e.what();
    }
    if (png.width != graph::Width || png.height != graph::Height ||
        !std::equal(frame.begin(), frame.end(), png.indices.begin(), png.indices.end()))
        return "the indices are not the frame's";
    const auto inPalette = [&png](FramePoint p) -> std::optional<graph::Rgb> {
        const std::size_t k = 3 * png.indices[static_cast<std::size_t>(p.y) * graph::Width + p.x];
        if (k + 2 >= png.palette.size()) return std::nullopt;
        return graph::Rgb{png.palette[k], png.palette[k + 1], png.palette[k + 2]};
    };
    return LevelsWrong(inPalette, readout, set, {Fidelity::Exact, true});
}

class SaveScreenRamp : public testing::TestWithParam<RampCase> {};

TEST_P(SaveScreenRamp, TheFilesPaletteGivesTheLevelsInOrder) {
    const RampCase& c = GetParam();
    const OptionScreens run = StraightRun('3');
    Scratch dir;
    std::vector<std::string> command;
    if (c.palette) command = {ProgramPath(), "--palette", c.palette};
    auto child = SixelAt(dir.Path(), run, '3', 2, command);
    ASSERT_TRUE(child);
    PtyChild& p = *child;
    if (*c.keys) {
        p.Type(c.keys);
        ASSERT_TRUE(p.Expect("\x1b\\")) << "no picture after " << c.keys;
    }
    const std::string name = SavedName('3', 2, 1);
    p.Type("s");
    ASSERT_TRUE(p.Expect("Saved " + name));
    EXPECT_EQ(LevelsWrongIn(dir.Path() + "/" + name, run.frames[1], run.readouts[1], SetNamed(c.set)), "");
    p.Type("\x1b");
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    EXPECT_EQ(p.Wait().status, 0);
}

INSTANTIATE_TEST_SUITE_P(Program, SaveScreenRamp,
                         testing::Values(RampCase{"GreyByP", nullptr, "p", "grey"},
                                         RampCase{"OrderedByPTwice", nullptr, "pP", "ordered"},
                                         RampCase{"OrderedByArgument", "ordered", "", "ordered"},
                                         RampCase{"GreyAfterTheOrderedArgument", "ordered", "pp", "grey"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A directory that cannot take the file: the caption row says why, nothing is
// left in it, the program goes on (Enter gives the next screen) and at its end
// gives the terminal back as it was. Running as root, permissions stop
// nothing: the directory is removed under the running program, or the files
// it may write are limited to a few bytes (ulimit -f).
enum class Obstacle { Removed, FileSizeLimit };
struct FailureCase {
    const char* name;
    Obstacle obstacle;
    const char* reason;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class SaveScreenFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(SaveScreenFailure, SaysWhyLeavesNoFileAndGoesOn) {
    const FailureCase& c = GetParam();
    const OptionScreens run = StraightRun('2');
    Scratch dir;
    std::unique_ptr<PtyChild> child;
    if (c.obstacle == Obstacle::FileSizeLimit) {
        // SIGXFSZ as a shell leaves it, its default action ending a process:
        // the program itself makes a write past the limit fail.
        rlimit was{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
        rlimit small = was;
        small.rlim_cur = 100;
        const auto previous = ::signal(SIGXFSZ, SIG_DFL);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        child = SixelAt(dir.Path(), run, '2', 1);
        ::setrlimit(RLIMIT_FSIZE, &was);
        ::signal(SIGXFSZ, previous);
    } else {
        child = SixelAt(dir.Path(), run, '2', 1);
        ASSERT_EQ(::rmdir(dir.Path().c_str()), 0);
    }
    ASSERT_TRUE(child);
    PtyChild& p = *child;
    p.Type("s");
    ASSERT_TRUE(p.Expect(CaptionRow(std::string("Not saved: ") + c.reason + ". " + KeysOf(run.captions[0]))));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{});
    p.Type("\r");
    ASSERT_TRUE(p.Expect(CaptionRow(run.captions[1])));
    p.Type("\x1b");
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    const Finished f = p.Wait();
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{});
    // The terminal as it was: the text screen, the cursor, no mouse reports.
    const auto last = [&](std::string_view s) { return f.out.rfind(s); };
    ASSERT_NE(last(text::EnterAlternateScreen), std::string::npos);
    EXPECT_GT(last(text::LeaveAlternateScreen), last(text::EnterAlternateScreen));
    ASSERT_NE(last(text::HideCursor), std::string::npos);
    EXPECT_GT(last(text::ShowCursor), last(text::HideCursor));
    ASSERT_NE(last(text::ReportMouse), std::string::npos);
    EXPECT_GT(last(text::StopMouseReports), last(text::ReportMouse));
    EXPECT_EQ(p.Modes().c_lflag, p.ModesAtStart().c_lflag);
}

INSTANTIATE_TEST_SUITE_P(Program, SaveScreenFailure,
                         testing::Values(FailureCase{"DirectoryRemoved", Obstacle::Removed,
                                                     "No such file or directory"},
                                         FailureCase{"FileSizeLimit", Obstacle::FileSizeLimit, "File too large"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- In a tmux pane ---------------------------------------------------------

TEST(SaveScreenTmux, SOnAScreenOfOption4SavesItsFrame) {
    if (!Have("tmux")) GTEST_SKIP() << "tmux is not installed";
    const OptionScreens run = StraightRun('4');
    Scratch dir;
    const std::string tmux = "tmux -L fourier-tutor-save-" + std::to_string(::getpid()) + " -f /dev/null ";
    CommandOutput(tmux + "new-session -d -x 100 -y 40 'cd " + dir.Path() + " && env -u DISPLAY -u WAYLAND_DISPLAY " +
                  ProgramPath() + "'");
    const auto plain = [&] { return CommandOutput(tmux + "capture-pane -p 2>/dev/null"); };
    const auto shows = [&](const std::string& text) {
        return Eventually([&] { return plain().find(text) != std::string::npos; }, std::chrono::seconds(40));
    };
    EXPECT_TRUE(shows("Option:"));
    EXPECT_EQ(Choose(InThePane(tmux), GraphicsChoice('4')), "");
    EXPECT_TRUE(shows("screen 1 of 4"));
    CommandOutput(tmux + "send-keys Enter");
    EXPECT_TRUE(shows("screen 2 of 4"));
    for (int copy = 1; copy <= 2; ++copy) {
        const std::string name = SavedName('4', 2, copy);
        CommandOutput(tmux + (copy == 1 ? "send-keys s" : "send-keys S"));  // typed again, not held
        EXPECT_TRUE(shows("Saved " + name + " in " + dir.Path())) << plain();
        EXPECT_EQ(WrongIn(dir.Path() + "/" + name, run.frames[1], run.captions[1]), "");
    }
    CommandOutput(tmux + "send-keys Enter");
    EXPECT_TRUE(shows("screen 3 of 4")) << plain();
    EXPECT_EQ(plain().find("Saved "), std::string::npos);
    CommandOutput(tmux + "send-keys Escape");
    EXPECT_TRUE(shows("Option:"));
    CommandOutput(tmux + "send-keys 0 Enter");
    CommandOutput(tmux + "kill-server 2>/dev/null");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{SavedName('4', 2, 2), SavedName('4', 2, 1)}));
}

// ---- On pipes ---------------------------------------------------------------

// Piped, with the screens in a window, an s at a pause is a byte of the line
// like any other: nothing saved, everything written as without it.
TEST(SaveScreenWindowPiped, AnSAtAPauseIsPartOfTheLine) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    Scratch dir;
    const auto piped = [&](const std::string& input) {
        const StartedIn in(dir.Path());
        PipeOptions o;
        o.input = input;
        o.unsetEnv = {"WAYLAND_DISPLAY"};
        o.bound = std::chrono::seconds(60);
        return RunWithPipes(o);
    };
    const std::string option = KeysFor(GraphicsChoice('2'));
    const Finished plain = piped(option + "\r\r\r\r0\r");
    const Finished withS = piped(option + "s\rS\rs\r\r0\r");
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(withS.status, 0);
    EXPECT_EQ(withS.out, plain.out);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{});
}

}  // namespace
