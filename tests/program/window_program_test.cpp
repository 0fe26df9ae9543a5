// The built program in a real window under an X server: option 4 driven by
// real key events, each screen read back from the window and compared with
// the frame the program draws.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "demos/captions.h"
#include "demos/demos.h"
#include "demos/parameters.h"
#include "demos/sampling_picture.h"
#include "common/palettes.h"
#include "graph/graph.h"
#include "graph/readout.h"
#include "graph/screen.h"
#include "screens/window.h"
#include "tests/helpers/x_client.h"
#include "tests/support/child_process.h"
#include "tests/support/desktop.h"
#include "tests/support/level_colours.h"
#include "tests/support/own_processes.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/straight_runs.h"
#include "tests/support/typing.h"

namespace {

using namespace support;

// Why no window is seen: every window of the program, mapped or not, and what
// it has shown in the terminal by now (a picture there means that it could
// not open a window).
std::string NoWindow(PtyChild& p) {
    (void)p.Idle(std::chrono::seconds(5));
    const std::string& shown = p.Shown();
    // The program's own word on it, where it drew in the terminal instead.
    std::string said;
    if (const auto at = shown.find("fourier-tutor: no window"); at != std::string::npos)
        said = shown.substr(at, shown.find('\n', at) - at) + "\n";
    return "no window appeared; " + said +
           "its windows, mapped or not: " + CommandOutput("xdotool search --pid " + std::to_string(p.Pid()) + " 2>&1") +
           "; the X server: " + CommandOutput("xdpyinfo 2>&1 | head -n 3") + "the program showed:\n" +
           shown.substr(shown.size() > 2000 ? shown.size() - 2000 : 0);
}

// Chooses `option` at the menu and waits for the program's window: its id, or
// empty (why: NoWindow) when none appears.
std::string WindowOfOption(PtyChild& p, char option) {
    if (!p.Expect("Option:  ") || !Choose(OnThePty(p), GraphicsChoice(option)).empty()) return "";
    std::string id;
    (void)Eventually([&] { return !(id = VisibleWindow(p.Pid())).empty(); }, std::chrono::seconds(40));
    return id;
}

struct WindowCase {
    char option;
    int screens;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << "option " << c.option; }

class WindowProgram : public testing::TestWithParam<WindowCase> {};

TEST_P(WindowProgram, EveryScreenInARealWindow) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    const WindowCase& c = GetParam();
    const auto [frames, captions, readouts] = StraightRun(c.option);
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(c.screens));

    PtyChild p({"WAYLAND_DISPLAY"});
    const std::string id = WindowOfOption(p, c.option);
    ASSERT_FALSE(id.empty()) << NoWindow(p);
    for (int k = 0; k < c.screens; ++k) {
        ASSERT_TRUE(Eventually([&] { return Shows(Screenshot(id), frames[k]); }, std::chrono::seconds(40)))
            << "screen " << k + 1;
        // The caption of the screen is the window's title.
        EXPECT_EQ(WindowName(id), captions[k]);
        KeyInto(id, "Return");
    }
    ASSERT_TRUE(Eventually([&] { return VisibleWindow(p.Pid()).empty(); }, std::chrono::seconds(40)))
        << "the window stayed after the last Enter";
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    EXPECT_EQ(p.Wait().status, 0);
}

// The window closed by the window manager, or destroyed by another program:
// either way the demonstration ends and the menu is back in the terminal, the
// program still running, and no X error is reported; Esc on a screen does the
// same.
enum class Way { Escape, CloseRequest, Destroyed };
struct WindowEnd {
    const char* name;
    Way how;
    char option;
    int screen;  // the screen on view when it happens
};

void PrintTo(const WindowEnd& c, std::ostream* os) { *os << c.name; }

class WindowGone : public testing::TestWithParam<WindowEnd> {};

TEST_P(WindowGone, BringsTheMenuBack) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    const WindowEnd& c = GetParam();
    PtyChild p({"WAYLAND_DISPLAY"});
    const std::string id = WindowOfOption(p, c.option);
    ASSERT_FALSE(id.empty()) << NoWindow(p);
    for (int k = 1; k < c.screen; ++k) {
        const std::string before = WindowName(id);
        KeyInto(id, "Return");
        ASSERT_TRUE(Eventually([&] { return WindowName(id) != before; }, std::chrono::seconds(40)));
    }
    ASSERT_TRUE(Eventually([&] { return WindowName(id).find(" of ") != std::string::npos; }, std::chrono::seconds(40)));
    switch (c.how) {
        case Way::Escape: KeyInto(id, "Escape"); break;
        case Way::CloseRequest: ASSERT_TRUE(RequestClose(std::stoul(id))); break;
        case Way::Destroyed: CommandOutput("xdotool windowclose " + id + " 2>&1"); break;
    }
    ASSERT_TRUE(p.Expect("Option:  ", std::chrono::seconds(40)));
    EXPECT_TRUE(Eventually([&] { return VisibleWindow(p.Pid()).empty(); }, std::chrono::seconds(40)));
    p.Type("0\r");
    const auto f = p.Wait(std::chrono::seconds(40));
    ASSERT_FALSE(f.timedOut);
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.out.find("^C"), std::string::npos);
    EXPECT_EQ(f.out.find("X Error"), std::string::npos) << f.out.substr(f.out.find("X Error"));
}

INSTANTIATE_TEST_SUITE_P(Program, WindowGone,
                         testing::Values(WindowEnd{"EscapeOnScreen2OfOption5", Way::Escape, '5', 2},
                                         WindowEnd{"CloseRequestOnScreen1OfOption4", Way::CloseRequest, '4', 1},
                                         WindowEnd{"DestroyedOnScreen1OfOption4", Way::Destroyed, '4', 1}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Program, WindowProgram,
                         testing::Values(WindowCase{'4', 4}, WindowCase{'2', 4}, WindowCase{'3', 4},
                                         WindowCase{'5', 8}),
                         [](const auto& info) { return std::string("Option") + info.param.option; });

// The keys that change a screen's values, as real key events in the window:
// the screen on view is drawn anew at once, its title naming the new values,
// and is what a straight run from those values shows, pixel for pixel; Home
// gives back the screen of the starting values; Enter goes on with the new
// values. A key past the end of a range (or Up where there is no second
// value) rings the bell in the terminal and changes nothing.
struct KeysCase {
    const char* name;
    char option;
    int screen;          // where the keys are typed (from 1), one the values change
    const char* change;  // the key (xdotool's name) that changes the values
    LessonValues changed;
    const char* values;  // as the caption names them
    const char* bell;    // a key that changes nothing at the starting values
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class WindowParameterKeys : public testing::TestWithParam<KeysCase> {};

TEST_P(WindowParameterKeys, ChangeTheScreenOnViewAndItsTitle) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    const KeysCase& c = GetParam();
    const OptionScreens first = StraightRun(c.option);
    const OptionScreens changed = StraightRun(c.option, c.changed);
    const auto k = static_cast<std::size_t>(c.screen - 1);
    ASSERT_LT(k + 1, first.frames.size());
    ASSERT_NE(first.frames[k], changed.frames[k]) << "the values chosen change nothing on screen " << c.screen;
    ASSERT_NE(first.frames[k + 1], changed.frames[k + 1]) << "nor on the next";
    const std::string named = " of " + std::to_string(first.frames.size()) + ": " + c.values + ": ";
    ASSERT_NE(changed.captions[k].find(named), std::string::npos) << changed.captions[k];
    ASSERT_EQ(first.captions[k].find(named), std::string::npos) << first.captions[k];

    PtyChild p({"WAYLAND_DISPLAY"});
    const std::string id = WindowOfOption(p, c.option);
    ASSERT_FALSE(id.empty()) << NoWindow(p);
    const auto key = [&](const std::string& name) { KeyInto(id, name); };
    // The window shows screen `at` (from 0) of a run, with its caption as the title.
    const auto shows = [&](const OptionScreens& run, std::size_t at) {
        return Eventually([&] { return WindowName(id) == run.captions[at] && Shows(Screenshot(id), run.frames[at]); },
                          std::chrono::seconds(40));
    };
    for (std::size_t before = 0; before < k; ++before) {
        ASSERT_TRUE(shows(first, before)) << "screen " << before + 1 << ": " << WindowName(id);
        key("Return");
    }
    ASSERT_TRUE(shows(first, k)) << WindowName(id);

    // The bell, and nothing else: the key after it changes the values from
    // the starting ones.
    key(c.bell);
    ASSERT_TRUE(p.Expect("\a", std::chrono::seconds(40))) << "no bell for " << c.bell;
    key(c.change);
    ASSERT_TRUE(shows(changed, k)) << "after " << c.change << ": " << WindowName(id);

    key("Home");
    ASSERT_TRUE(shows(first, k)) << "after Home: " << WindowName(id);

    key(c.change);
    ASSERT_TRUE(shows(changed, k)) << "after " << c.change << " again: " << WindowName(id);
    key("Return");
    ASSERT_TRUE(shows(changed, k + 1)) << "after Enter: " << WindowName(id);

    key("Escape");
    ASSERT_TRUE(p.Expect("Option:  ", std::chrono::seconds(40)));
    p.Type("0\r");
    const auto f = p.Wait(std::chrono::seconds(40));
    EXPECT_EQ(f.status, 0);
    // One bell in all: the key past the end.
    EXPECT_EQ(Bells(f.out), 1u) << f.out;
}

const KeysCase WindowKeyCases[] = {
    {"Option2RightAndLeftAtOnePeriod", '2', 1, "Right", {2, 0}, "2 periods", "Left"},
    {"Option4PlusAndUpWithoutASecondValue", '4', 3, "plus", {5, 0}, "2.5i added", "Up"},
    {"Option5UpAndDownAtStop", '5', 3, "Up", {1, PassMask}, "2 x 2 block, pass", "Down"},
};
INSTANTIATE_TEST_SUITE_P(Program, WindowParameterKeys, testing::ValuesIn(WindowKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether an X server listens on display number n of this machine: on its
// abstract socket (shared by every /tmp) or on the socket file in this /tmp.
bool XServerListens(int n) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
    for (const bool abstract : {true, false}) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return true;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
        const bool reached = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
        ::close(fd);
        if (reached) return true;
    }
    return false;
}

// A display that names no server.
std::string UnusedDisplay() {
    for (int n = 6000; n < 7000; ++n)
        if (!XServerListens(n)) return ":" + std::to_string(n);
    return "";
}

std::size_t Count(const std::string& in, const std::string& what) {
    std::size_t count = 0;
    for (auto at = in.find(what); at != std::string::npos; at = in.find(what, at + 1)) ++count;
    return count;
}

// The terminal's answer to the graphics query as a terminal of text alone
// gives it: its attributes, without graphics. (Until a terminal has answered,
// a lone Escape is taken for the start of a late answer.)
const std::string TextTerminalReply = "\x1b[?62;22c";

// A display is named, but no window can be made there: the program says so in
// one line on standard error, once a run, before the picture takes the
// terminal over, and draws in the terminal. SDL tries no other driver (which
// would complain of its own, or show nothing).
TEST(NoWindow, SaidOnceThenThePictureInTheTerminal) {
    const std::string display = UnusedDisplay();
    ASSERT_FALSE(display.empty()) << "no unused display number";
    PtyChild p({"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, {"DISPLAY=" + display});
    ASSERT_TRUE(p.Expect("Option:  "));
    ASSERT_EQ(Choose(OnThePty(p, std::chrono::seconds(40)), GraphicsChoice('4'), TextTerminalReply), "");
    const std::string said = "fourier-tutor: no window on " + display + " (cannot open the display";
    ASSERT_TRUE(p.Expect(said, std::chrono::seconds(40))) << p.Shown();
    ASSERT_TRUE(p.Expect("); drawing in the terminal\r\n"));
    ASSERT_TRUE(p.Expect(std::string("\x1b[?1049h")));  // the picture's screen, after the line
    ASSERT_TRUE(p.Expect("Phase Contrast - screen 1 of 4: ", std::chrono::seconds(40)));
    ASSERT_TRUE(p.Idle());
    p.Type("\x1b");
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("5\r");
    ASSERT_TRUE(p.Expect("Amplitude Filter - screen 1 of 8: ", std::chrono::seconds(40)));
    ASSERT_TRUE(p.Idle());
    p.Type("\x1b");
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    const auto f = p.Wait();
    EXPECT_EQ(f.status, 0);
    const auto line = f.out.find(said);
    ASSERT_NE(line, std::string::npos);
    EXPECT_EQ(Count(f.out, said), 1u);
    // Nothing of the picture before the line: the query for the terminal's
    // graphics is all that comes between the option's echo and the line.
    EXPECT_EQ(f.out.find("\x1b[?1049h"), f.out.find("\x1b[?1049h", line));
    EXPECT_LT(f.out.rfind("Option:  4\r\n", line), line);
    EXPECT_EQ(f.out.find("XDG_RUNTIME_DIR"), std::string::npos) << f.out;
}

// Where the terminal cannot show the picture either (the program on pipes),
// the graphics error is all that is said, as without a display; and no line
// is said without a named display.
struct QuietCase {
    const char* name;
    bool displayNamed;
    bool onPipes;
};
void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }
class NoWindowQuiet : public testing::TestWithParam<QuietCase> {};

TEST_P(NoWindowQuiet, WithoutALine) {
    const QuietCase& c = GetParam();
    const std::string display = UnusedDisplay();
    ASSERT_FALSE(display.empty()) << "no unused display number";
    std::vector<std::string> unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "DISPLAY"};
    std::vector<std::string> set;
    if (c.displayNamed) set.push_back("DISPLAY=" + display);
    if (c.onPipes) {
        PipeOptions o;
        o.input = KeysFor(GraphicsChoice('4')) + "0\r";
        o.unsetEnv = unset;
        o.setEnv = set;
        const auto f = RunWithPipes(o);
        EXPECT_EQ(f.status, 1);
        EXPECT_NE(f.out.find("Graphics error:  Graphics hardware not detected"), std::string::npos) << f.out;
        EXPECT_EQ(f.err, "");
        return;
    }
    PtyChild p(unset, set);
    ASSERT_TRUE(p.Expect("Option:  "));
    ASSERT_EQ(Choose(OnThePty(p, std::chrono::seconds(40)), GraphicsChoice('4'), TextTerminalReply), "");
    ASSERT_TRUE(p.Expect("Phase Contrast - screen 1 of 4: ", std::chrono::seconds(40)));
    ASSERT_TRUE(p.Idle());
    p.Type("\x1b");
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    const auto f = p.Wait();
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.out.find("no window"), std::string::npos) << f.out;
}

INSTANTIATE_TEST_SUITE_P(Program, NoWindowQuiet,
                         testing::Values(QuietCase{"DisplayNamedOnPipes", true, true},
                                         QuietCase{"NoDisplayOnPipes", false, true},
                                         QuietCase{"NoDisplayOnATerminal", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Option 1's picture, and reading values out ----

// The pointer parked in the screen's corner, away from every window the
// program shows (they are centred).
void ParkPointer() { CommandOutput("xdotool mousemove 0 0 2>/dev/null"); }

// The frame and caption of option 1's picture for the counts, as the program
// draws them, on the memory device.
struct Picture {
    graph::Frame frame;
    std::string caption;
};
Picture SamplingPictureOf(int samples, int points) {
    const OptionScreens run = SamplingPictureRun(samples, points);
    if (run.frames.size() != 1) return {};
    return {run.frames[0], run.captions[0]};
}

// Option 1 for 5 samples of 10 points typed on a terminal, up to its lists.
void TypeOptionOne(PtyChild& p) {
    ASSERT_TRUE(p.Expect("Option:  "));
    ASSERT_EQ(Choose(OnThePty(p), SamplingTheorem(5, 10)), "");
    ASSERT_TRUE(p.Expect("-0.757 -0.219 \r\n"));
}

// The same run's terminal where no picture can be drawn at all: no display,
// and a terminal too small for one (nothing is asked of it either).
std::string OptionOneWithoutAPicture() {
    PtyChild p({"DISPLAY", "WAYLAND_DISPLAY"});
    p.Resize(30, 10);
    TypeOptionOne(p);
    p.Type("\r");
    if (!p.Expect("Option:  ")) return "";
    p.Type("0\r");
    return p.Wait().out;
}

// After option 1's lists its picture comes in a window of its own, titled
// with its caption, at the window's scale; the Enter typed on the terminal
// takes it away and the menu is back. The terminal is shown exactly what it
// is shown where no picture can be drawn.
TEST(WindowOptionOne, PictureBesideTheListsGoneWithTheEnter) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    const Picture picture = SamplingPictureOf(5, 10);
    ASSERT_EQ(picture.caption, "5 samples, 10 points: largest error 0.090 at point 1");
    const std::string plain = OptionOneWithoutAPicture();
    ASSERT_NE(plain.find("-0.757 -0.219 \r\n\r\n\a"), std::string::npos) << plain;
    ParkPointer();

    PtyChild p({"WAYLAND_DISPLAY"});
    TypeOptionOne(p);
    std::string id;
    ASSERT_TRUE(Eventually([&] { return !(id = VisibleWindow(p.Pid())).empty(); }, std::chrono::seconds(40)))
        << NoWindow(p);
    EXPECT_TRUE(Eventually([&] { return WindowName(id) == picture.caption; }, std::chrono::seconds(40)))
        << WindowName(id);
    Shot shot;
    EXPECT_TRUE(Eventually([&] { return Shows(shot = Screenshot(id), picture.frame); }, std::chrono::seconds(40)))
        << "window " << shot.width << "x" << shot.height;
    if (!WindowManagerRuns()) {
        EXPECT_EQ(shot.width, 2 * graph::Width) << "a 1600 x 1200 screen has room for twice";
    }
    p.Type("\r");
    ASSERT_TRUE(Eventually([&] { return VisibleWindow(p.Pid()).empty(); }, std::chrono::seconds(40)))
        << "the window stayed after the Enter";
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    const auto f = p.Wait();
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.out, plain);
}

// Enter in the picture's window ends option 1 as on the terminal, and so do
// Esc there and closing the window (each the way back to the menu); an Enter
// typed ahead of the lists' end shows no window at all.
TEST(WindowOptionOne, EndedInTheWindowOrTypedAhead) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    ParkPointer();
    for (const char* way : {"Return", "Escape", "close"}) {
        PtyChild p({"WAYLAND_DISPLAY"});
        TypeOptionOne(p);
        std::string id;
        ASSERT_TRUE(Eventually([&] { return !(id = VisibleWindow(p.Pid())).empty(); }, std::chrono::seconds(40)))
            << way << ": " << NoWindow(p);
        if (std::string(way) == "close") ASSERT_TRUE(RequestClose(std::stoul(id)));
        else KeyInto(id, way);
        ASSERT_TRUE(p.Expect("\a", std::chrono::seconds(40))) << way;
        ASSERT_TRUE(p.Expect("Option:  ")) << way;
        EXPECT_TRUE(Eventually([&] { return VisibleWindow(p.Pid()).empty(); }, std::chrono::seconds(40))) << way;
        p.Type("0\r");
        EXPECT_EQ(p.Wait().status, 0) << way;
    }
    MapWatch watch;
    ASSERT_TRUE(watch.Watching());
    PtyChild p({"WAYLAND_DISPLAY"});
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type(KeysFor(SamplingTheorem(5, 10)) + "\r");
    ASSERT_TRUE(p.Expect("-0.757 -0.219 \r\n"));
    ASSERT_TRUE(p.Expect("Option:  "));
    ASSERT_TRUE(p.Idle());
    EXPECT_EQ(watch.Maps(), 0) << "a window was shown for an Enter typed ahead";
    p.Type("0\r");
    EXPECT_EQ(p.Wait().status, 0);
}

// Whether the process sleeps in a poll of two descriptors or more without a
// limit: the keyboard's wait on its input alone (the window's toolkit polls
// its one connection, and a window among the keyboard's sources makes its
// waits short ones).
bool WaitsOnItsInputAlone(pid_t pid) {
    std::ifstream statFile("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'S') return false;
    std::ifstream syscallFile("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    std::string fds, count, timeout;
    syscallFile >> number >> fds >> count >> timeout;
    if (number != SYS_poll && number != SYS_ppoll) return false;
    const unsigned long n = std::stoul(count.empty() ? "0" : count, nullptr, 16);
    // poll's timeout of -1 as the register holds it; ppoll's null timeout.
    const bool unlimited =
        number == SYS_ppoll ? timeout == "0x0" : (timeout == "0xffffffff" || timeout == "0xffffffffffffffff");
    return n >= 2 && unlimited;
}

// Option 1 on pipes with a display named: no window is ever shown, not even
// while the program waits for the Enter after the lists.
TEST(WindowOptionOne, NoneOnPipes) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    MapWatch watch;
    ASSERT_TRUE(watch.Watching());
    PipeOptions o;
    o.unsetEnv = {"WAYLAND_DISPLAY"};
    o.input = KeysFor(SamplingTheorem(5, 10));
    o.closeInput = false;
    o.waitFor = "-0.757 -0.219 \n";
    bool waited = false;
    o.then = [&](pid_t pid, int input) {
        waited = Eventually([&] { return WaitsOnItsInputAlone(pid); }, std::chrono::seconds(20));
        EXPECT_EQ(::write(input, "\r0\r", 3), 3);
    };
    o.bound = std::chrono::seconds(60);
    const auto f = RunWithPipes(o);
    EXPECT_TRUE(waited) << "the program never waited for the Enter on its input alone";
    EXPECT_EQ(f.status, 0) << f.err;
    EXPECT_NE(f.out.find("-0.757 -0.219 \n\a"), std::string::npos) << f.out;
    EXPECT_EQ(watch.Maps(), 0) << "a window was shown for option 1 on pipes";
}

// The window's frame placement as a screenshot shows it: the scale and the
// picture's top-left corner.
struct Placed {
    int scale = 0, left = 0, top = 0;
    // The window's first and last point over a frame pixel, along one axis.
    int FirstX(int fx) const { return left + fx * scale; }
    int LastX(int fx) const { return left + fx * scale + scale - 1; }
    int FirstY(int fy) const { return top + fy * scale; }
    int LastY(int fy) const { return top + fy * scale + scale - 1; }
};
Placed PlacementOf(const Shot& s) {
    Placed p;
    p.scale = std::min(s.width / graph::Width, s.height / graph::Height);
    p.left = (s.width - graph::Width * p.scale) / 2;
    p.top = (s.height - graph::Height * p.scale) / 2;
    return p;
}

// A graphics option on a terminal with a display, advanced to screen `screen`
// (from 1) of a straight run; the window's id, or empty.
std::string WindowAtScreen(PtyChild& p, char option, const OptionScreens& run, int screen) {
    const std::string id = WindowOfOption(p, option);
    if (id.empty()) return id;
    for (int k = 0; k < screen; ++k) {
        const auto at = static_cast<std::size_t>(k);
        if (!Eventually([&] { return WindowName(id) == run.captions[at] && Shows(Screenshot(id), run.frames[at]); },
                        std::chrono::seconds(40)))
            return "";
        if (k + 1 < screen) KeyInto(id, "Return");
    }
    return id;
}

// The end of a graphics option in the window: Esc, the menu, quit.
void LeaveAndQuit(PtyChild& p, const std::string& id) {
    ParkPointer();
    KeyInto(id, "Escape");
    ASSERT_TRUE(p.Expect("Option:  ", std::chrono::seconds(40)));
    p.Type("0\r");
    EXPECT_EQ(p.Wait(std::chrono::seconds(40)).status, 0);
}

// The value under the pointer in the window's title: over a cell its image,
// indices, value and level, over a legend swatch that level's ranges, the
// screen's caption elsewhere and once the pointer has left the window.
struct PointerCase {
    char option;
    int screen;             // from 1
    const char* firstCell;  // the title over the left image's first cell, in full
};
void PrintTo(const PointerCase& c, std::ostream* os) { *os << "option " << c.option << " screen " << c.screen; }

class WindowPointer : public testing::TestWithParam<PointerCase> {
protected:
    void TearDown() override { ParkPointer(); }
};

TEST_P(WindowPointer, TitleReadsOutTheValueUnderIt) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    const PointerCase& c = GetParam();
    const OptionScreens run = StraightRun(c.option);
    const auto k = static_cast<std::size_t>(c.screen - 1);
    ASSERT_LT(k, run.readouts.size());
    const graph::Readout& r = run.readouts[k];
    const std::string& caption = run.captions[k];
    ASSERT_EQ(r.images, 2);
    const graph::ReadoutImage& L = r.image[0];
    const graph::ReadoutImage& R = r.image[1];
    ASSERT_EQ(graph::ReadoutAt(r, L.left, L.top), c.firstCell);

    ParkPointer();
    PtyChild p({"WAYLAND_DISPLAY"});
    const std::string id = WindowAtScreen(p, c.option, run, c.screen);
    ASSERT_FALSE(id.empty()) << NoWindow(p);
    const Placed at = PlacementOf(Screenshot(id));
    ASSERT_GE(at.scale, 1);

    // Each spot: where in the window (its points), what the title then says.
    struct Spot {
        const char* what;
        int x, y;
        std::string title;
    };
    const auto read = [&](int fx, int fy, const char* what) {
        const std::string text = graph::ReadoutAt(r, fx, fy);
        EXPECT_NE(text, "") << what << " reads nothing out";
        return text;
    };
    const int leftEnd = L.left + L.n * L.cell;  // the first pixel right of the left image
    const int rightEnd = R.left + R.n * R.cell;
    const int bottom = R.top + R.n * R.cell - 1;
    const graph::ReadoutRect swatch = r.swatch[5];
    ASSERT_EQ(graph::ReadoutAt(r, (leftEnd + R.left) / 2, 100), "") << "the gap reads out";
    ASSERT_EQ(graph::ReadoutAt(r, L.left - 1, L.top + 5), "") << "the box reads out";
    ASSERT_EQ(graph::ReadoutAt(r, 320, graph::Height - 10), "") << "below the legend reads out";
    const Spot spots[] = {
        {"the first cell's top-left corner", at.FirstX(L.left), at.FirstY(L.top), c.firstCell},
        {"the gap between the images", at.FirstX((leftEnd + R.left) / 2), at.FirstY(100), caption},
        {"the right image's last corner", at.LastX(rightEnd - 1), at.LastY(bottom),
         read(rightEnd - 1, bottom, "the last corner")},
        {"just inside the first cell's right edge", at.LastX(L.left + L.cell - 1), at.FirstY(L.top + 1),
         graph::CellText(r, {0, 0, 0})},
        {"just outside it", at.FirstX(L.left + L.cell), at.FirstY(L.top + 1), graph::CellText(r, {0, 1, 0})},
        {"the box left of the first cell", at.LastX(L.left - 1), at.FirstY(L.top + 5), caption},
        {"just inside the first cell's lower edge", at.FirstX(L.left), at.LastY(L.top + L.cell - 1),
         graph::CellText(r, {0, 0, 0})},
        {"just below it", at.FirstX(L.left), at.FirstY(L.top + L.cell), graph::CellText(r, {0, 0, 1})},
        {"a legend swatch", at.FirstX((swatch.left + swatch.right) / 2), at.LastY(swatch.bottom),
         read(swatch.right, swatch.bottom, "a swatch")},
        {"below the legend", at.FirstX(320), at.FirstY(graph::Height - 10), caption},
        {"the right image's first cell", at.FirstX(R.left), at.FirstY(R.top), graph::CellText(r, {1, 0, 0})},
    };
    EXPECT_EQ(WindowName(id), caption) << "before the pointer comes";
    for (const Spot& spot : spots) {
        CommandOutput("xdotool mousemove --window " + id + " " + std::to_string(spot.x) + " " + std::to_string(spot.y) +
                      " 2>/dev/null");
        ASSERT_TRUE(Eventually([&] { return WindowName(id) == spot.title; }, std::chrono::seconds(40)))
            << spot.what << " (" << spot.x << ", " << spot.y << "): " << WindowName(id) << ", expected " << spot.title;
    }
    EXPECT_NE(spots[8].title.rfind("level 5: left ", 0), std::string::npos) << spots[8].title;
    // Gone from the window: the caption back.
    ParkPointer();
    EXPECT_TRUE(Eventually([&] { return WindowName(id) == caption; }, std::chrono::seconds(40))) << WindowName(id);
    LeaveAndQuit(p, id);
}

INSTANTIATE_TEST_SUITE_P(Program, WindowPointer,
                         testing::Values(PointerCase{'2', 1, "left [0][0] = 0, level 7 (-0.07 to 0.07)"},
                                         PointerCase{'3', 2, "left [0][0] = 0, level 0 (0.00 to 0.13)"},
                                         PointerCase{'4', 1, "left [0][0] = 0, level 0 (0.00 to 0.20)"},
                                         PointerCase{'5', 3, "left [0][0] = 1.414, level 15 (1.41 and up)"}),
                         [](const auto& info) {
                             return std::string("Option") + info.param.option + "Screen" +
                                    std::to_string(info.param.screen);
                         });

// What differs between a screenshot and the frame shown at its placement
// with a cell outlined: the outer rings of the pixels the cell covers light,
// the next dark (each about half a frame pixel, one window pixel at least),
// every other pixel the frame's (black around the picture); empty when
// nothing does.
std::string OutlineMismatch(const Shot& s, const graph::Frame& f, const graph::ReadoutRect& cell) {
    if (s.rgb.empty()) return "no screenshot";
    const Placed at = PlacementOf(s);
    if (at.scale < 1) return "window of " + std::to_string(s.width) + "x" + std::to_string(s.height);
    const int ring = std::max(1, at.scale / 2);
    const int x0 = at.FirstX(cell.left), x1 = at.LastX(cell.right);
    const int y0 = at.FirstY(cell.top), y1 = at.LastY(cell.bottom);
    int differ = 0;
    std::string first;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const int fx = (x - at.left) / at.scale, fy = (y - at.top) / at.scale;
            graph::Rgb want{0, 0, 0};
            if (x >= at.left && y >= at.top && fx < graph::Width && fy < graph::Height)
                want = graph::Palette[f[static_cast<std::size_t>(fy) * graph::Width + fx]];
            if (x >= x0 && x <= x1 && y >= y0 && y <= y1) {
                const int inset = std::min({x - x0, x1 - x, y - y0, y1 - y});
                if (inset < ring) want = graph::Palette[15];
                else if (inset < 2 * ring) want = graph::Palette[0];
            }
            const std::size_t k = (static_cast<std::size_t>(y) * s.width + x) * 3;
            if (static_cast<unsigned char>(s.rgb[k]) != want.r || static_cast<unsigned char>(s.rgb[k + 1]) != want.g ||
                static_cast<unsigned char>(s.rgb[k + 2]) != want.b) {
                if (differ++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    return differ ? std::to_string(differ) + " pixels differ, the first at " + first : "";
}

// Tab and Shift-Tab typed into the window walk the cells (the left image's
// row by row, then the right's, and round): the title reads the cell out and
// the window outlines it, on its own picture (the frame itself unchanged),
// kept when the window is resized; the pointer moved afterwards reads out
// what is under it, and the next screen has no cell chosen.
class WindowChosenCell : public testing::Test {
protected:
    void TearDown() override { ParkPointer(); }
};

TEST_F(WindowChosenCell, TabAndShiftTabOutlineTheCellAndReadItOut) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    const OptionScreens run = StraightRun('4');
    const graph::Readout& r = run.readouts[0];
    ASSERT_EQ(r.images, 2);
    const int n = r.image[1].n;

    ParkPointer();
    PtyChild p({"WAYLAND_DISPLAY"});
    const std::string id = WindowAtScreen(p, '4', run, 1);
    ASSERT_FALSE(id.empty()) << NoWindow(p);
    struct Step {
        const char* key;
        graph::ReadoutCell cell;
    };
    const Step steps[] = {
        {"Tab", {0, 0, 0}},
        {"Tab", {0, 1, 0}},
        {"shift+Tab", {0, 0, 0}},
        {"shift+Tab", {1, n - 1, n - 1}},  // round to the last cell
    };
    ASSERT_EQ(graph::CellText(r, {0, 0, 0}), "left [0][0] = 0, level 0 (0.00 to 0.20)");
    for (const Step& step : steps) {
        KeyInto(id, step.key);
        const std::string text = graph::CellText(r, step.cell);
        ASSERT_TRUE(Eventually([&] { return WindowName(id) == text; }, std::chrono::seconds(40)))
            << step.key << ": " << WindowName(id) << ", expected " << text;
        std::string mismatch;
        ASSERT_TRUE(Eventually(
            [&] {
                return (mismatch = OutlineMismatch(Screenshot(id), run.frames[0], graph::CellRect(r, step.cell)))
                    .empty();
            },
            std::chrono::seconds(40)))
            << step.key << " to " << text << ": " << mismatch;
    }
    // Resized: the outline goes with the picture, at its new scale.
    const graph::ReadoutCell last = steps[3].cell;
    if (!WindowManagerRuns()) {
        CommandOutput("xdotool windowsize " + id + " 1000 600 2>/dev/null");
        std::string mismatch;
        EXPECT_TRUE(Eventually(
            [&] {
                const Shot shot = Screenshot(id);
                return shot.width == 1000 &&
                       (mismatch = OutlineMismatch(shot, run.frames[0], graph::CellRect(r, last))).empty();
            },
            std::chrono::seconds(40)))
            << "after resizing: " << mismatch;
        EXPECT_EQ(WindowName(id), graph::CellText(r, last));
    }
    // The pointer after the keyboard: what is under it.
    const Placed at = PlacementOf(Screenshot(id));
    CommandOutput("xdotool mousemove --window " + id + " " + std::to_string(at.FirstX(r.image[0].left)) + " " +
                  std::to_string(at.FirstY(r.image[0].top + r.image[0].cell)) + " 2>/dev/null");
    const std::string under = graph::CellText(r, {0, 0, 1});
    EXPECT_TRUE(Eventually([&] { return WindowName(id) == under; }, std::chrono::seconds(40))) << WindowName(id);
    // The next screen: its caption, no outline.
    ParkPointer();
    KeyInto(id, "Return");
    EXPECT_TRUE(Eventually([&] { return WindowName(id) == run.captions[1] && Shows(Screenshot(id), run.frames[1]); },
                           std::chrono::seconds(40)))
        << WindowName(id);
    LeaveAndQuit(p, id);
}

// Option 1's picture reads its points out in the window's title: over the
// plot the point whose column is nearest the pointer's, below the plot the
// caption; Tab typed on the terminal outlines the first point on the picture
// and reads it out.
TEST(WindowOptionOne, TheTitleReadsOutThePointUnderThePointer) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    const OptionScreens run = SamplingPictureRun(5, 10);
    ASSERT_EQ(run.readouts.size(), 1u);
    const graph::Readout& r = run.readouts[0];
    ASSERT_EQ(r.points.count, 10);
    const auto point = [&](int k) { return graph::CellText(r, {graph::PointsImage, k, 0}); };
    ASSERT_EQ(point(1), "point 2 at 0.150 of the period: true 0.809, rebuilt 0.757, difference -0.052");
    ParkPointer();
    PtyChild p({"WAYLAND_DISPLAY"});
    TypeOptionOne(p);
    std::string id;
    ASSERT_TRUE(Eventually([&] { return !(id = VisibleWindow(p.Pid())).empty(); }, std::chrono::seconds(40)))
        << NoWindow(p);
    ASSERT_TRUE(Eventually([&] { return WindowName(id) == run.captions[0] && Shows(Screenshot(id), run.frames[0]); },
                           std::chrono::seconds(40)))
        << WindowName(id);
    const Placed at = PlacementOf(Screenshot(id));
    ASSERT_GE(at.scale, 1);
    using namespace sampling_picture;
    const struct {
        const char* what;
        int x, y;
        std::string title;
    } spots[] = {
        {"point 2's column", at.FirstX(148), at.FirstY(ZeroY), point(1)},
        {"nearer point 2 than 3", at.FirstX(148 + 27), at.FirstY(PlotTop + 5), point(1)},
        {"point 10's column", at.LastX(595), at.LastY(PlotBottom), point(9)},
        {"below the plot", at.FirstX(320), at.FirstY(PlotBottom + 30), run.captions[0]},
    };
    for (const auto& spot : spots) {
        CommandOutput("xdotool mousemove --window " + id + " " + std::to_string(spot.x) + " " + std::to_string(spot.y) +
                      " 2>/dev/null");
        ASSERT_TRUE(Eventually([&] { return WindowName(id) == spot.title; }, std::chrono::seconds(40)))
            << spot.what << ": " << WindowName(id) << ", expected " << spot.title;
    }
    p.Type("\t");
    EXPECT_TRUE(Eventually([&] { return WindowName(id) == point(0); }, std::chrono::seconds(40))) << WindowName(id);
    std::string mismatch;
    EXPECT_TRUE(Eventually(
        [&] {
            return (mismatch =
                        OutlineMismatch(Screenshot(id), run.frames[0], graph::CellRect(r, {graph::PointsImage, 0, 0})))
                .empty();
        },
        std::chrono::seconds(40)))
        << mismatch;
    ParkPointer();
    p.Type("\r");
    ASSERT_TRUE(Eventually([&] { return VisibleWindow(p.Pid()).empty(); }, std::chrono::seconds(40)));
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    EXPECT_EQ(p.Wait().status, 0);
}

// A desktop of its own for a test: an X server of 2000 x 1500 pixels with a
// small window manager that takes windows to full screen when they ask
// (without one, nothing moves or resizes a window that asks). DISPLAY names
// it while the desktop lasts, for the test and the programs it starts.
class FullScreenDesktop {
public:
    static constexpr int Width = 2000, Height = 1500;
    FullScreenDesktop() {
        const std::string log = ::testing::TempDir() + "full-screen-" + std::to_string(::getpid());
        const OwnXServer server = StartXServer(Width, Height, log + "-xvfb.log");
        server_ = server.pid;
        if (server.display.name.empty()) return;
        if (const char* before = std::getenv("DISPLAY")) before_ = before;
        ::setenv("DISPLAY", server.display.name.c_str(), 1);
        set_ = true;
        manager_ = support::Start({"evilwm", "-fn", "fixed", "-bw", "0"}, {}, nullptr, log + "-evilwm.log");
        ready_ = manager_ > 0 && Eventually([] { return WindowManagerRuns(); }, std::chrono::seconds(30));
    }
    ~FullScreenDesktop() {
        support::End(manager_);
        support::End(server_);
        if (set_ && before_.empty()) ::unsetenv("DISPLAY");
        else if (set_) ::setenv("DISPLAY", before_.c_str(), 1);
    }
    FullScreenDesktop(const FullScreenDesktop&) = delete;
    FullScreenDesktop& operator=(const FullScreenDesktop&) = delete;
    bool Ready() const { return ready_; }

private:
    pid_t server_ = -1, manager_ = -1;
    std::string before_;
    bool set_ = false, ready_ = false;
};

// Where the whole screen differs from the frame at `scale`, centred, on
// black; empty where it does not.
std::string ScreenMismatch(const graph::Frame& f, int scale) {
    const Shot s = RootScreenshot();
    if (s.rgb.empty()) return "no screenshot";
    const int left = (s.width - graph::Width * scale) / 2, top = (s.height - graph::Height * scale) / 2;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const int fx = x - left, fy = y - top;
            const bool on = fx >= 0 && fy >= 0 && fx < graph::Width * scale && fy < graph::Height * scale;
            const graph::Rgb want =
                on ? graph::Palette[f[static_cast<std::size_t>(fy / scale) * graph::Width + fx / scale]] : graph::Rgb{};
            const std::size_t k = (static_cast<std::size_t>(y) * s.width + x) * 3;
            if (static_cast<unsigned char>(s.rgb[k]) != want.r || static_cast<unsigned char>(s.rgb[k + 1]) != want.g ||
                static_cast<unsigned char>(s.rgb[k + 2]) != want.b)
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + (on ? " of the frame" : " around it");
        }
    return "";
}

// F11 and Alt-Enter take the window to the whole screen, the picture at the
// largest whole scale there (3 on 2000 x 1500, 2 in the window) centred on
// black, and the same key takes it back to its size and place; the keys of
// the screens go on working in full screen, and the toggling keys themselves
// reach the program as no key (the screen on view stays).
TEST(WindowFullScreen, F11AndAltEnterCoverTheScreenAndGiveTheWindowBack) {
    for (const char* tool : {"Xvfb", "evilwm", "xdotool", "import"})
        if (!Have(tool)) GTEST_SKIP() << tool << " is needed (scripts/setup.sh --test installs it)";
    const auto [frames, captions, readouts] = StraightRun('4');
    ASSERT_EQ(frames.size(), 4u);
    FullScreenDesktop desktop;
    ASSERT_TRUE(desktop.Ready()) << "no X server with a window manager";
    ParkPointer();  // on the black around the picture in full screen: the titles are the captions

    PtyChild p({"WAYLAND_DISPLAY"});
    const std::string id = WindowOfOption(p, '4');
    ASSERT_FALSE(id.empty()) << NoWindow(p);
    const Geometry whole{0, 0, FullScreenDesktop::Width, FullScreenDesktop::Height};
    const auto keys = [&](const std::string& what) { KeyInto(id, what); };
    // [the key, the screen on view (from 0)]
    const std::vector<std::pair<std::string, int>> steps = {{"F11", 0}, {"alt+Return", 1}, {"alt+KP_Enter", 2}};
    for (const auto& [key, k] : steps) {
        const auto at = static_cast<std::size_t>(k);
        SCOPED_TRACE(key);
        ASSERT_TRUE(Eventually([&] { return Shows(Screenshot(id), frames[at]); }, std::chrono::seconds(40)));
        const Geometry windowed = GeometryOf(id);
        ASSERT_EQ(windowed.width, 2 * graph::Width);
        ASSERT_EQ(windowed.height, 2 * graph::Height);

        keys(key);
        std::string mismatch;
        EXPECT_TRUE(Eventually([&] { return GeometryOf(id) == whole; }, std::chrono::seconds(40)))
            << "the window is " << testing::PrintToString(GeometryOf(id));
        EXPECT_TRUE(
            Eventually([&] { return (mismatch = ScreenMismatch(frames[at], 3)).empty(); }, std::chrono::seconds(40)))
            << "the screen, full: " << mismatch;
        // The next screen, in full screen.
        keys("Return");
        EXPECT_TRUE(Eventually([&] { return (mismatch = ScreenMismatch(frames[at + 1], 3)).empty(); },
                               std::chrono::seconds(40)))
            << "the next screen, full: " << mismatch;
        EXPECT_EQ(WindowName(id), captions[at + 1]);

        keys(key);
        EXPECT_TRUE(Eventually([&] { return GeometryOf(id) == windowed; }, std::chrono::seconds(40)))
            << "the window is " << testing::PrintToString(GeometryOf(id)) << ", was "
            << testing::PrintToString(windowed);
        EXPECT_TRUE(Eventually([&] { return Shows(Screenshot(id), frames[at + 1]); }, std::chrono::seconds(40)))
            << "the window after full screen";
        if (HasFailure()) break;
    }
    LeaveAndQuit(p, id);
}

// Option 1's picture beside the lists goes to full screen and back the same
// way; left in full screen, its window is a window again when the next
// picture comes.
TEST(WindowFullScreen, OptionOnesPictureToo) {
    for (const char* tool : {"Xvfb", "evilwm", "xdotool", "import"})
        if (!Have(tool)) GTEST_SKIP() << tool << " is needed (scripts/setup.sh --test installs it)";
    const Picture picture = SamplingPictureOf(5, 10);
    FullScreenDesktop desktop;
    ASSERT_TRUE(desktop.Ready()) << "no X server with a window manager";
    const Geometry whole{0, 0, FullScreenDesktop::Width, FullScreenDesktop::Height};

    PtyChild p({"WAYLAND_DISPLAY"});
    Geometry windowed;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        TypeOptionOne(p);
        std::string id;
        ASSERT_TRUE(Eventually([&] { return !(id = VisibleWindow(p.Pid())).empty(); }, std::chrono::seconds(40)))
            << NoWindow(p);
        ASSERT_TRUE(Eventually([&] { return Shows(Screenshot(id), picture.frame); }, std::chrono::seconds(40)));
        if (run == 0) windowed = GeometryOf(id);
        else EXPECT_EQ(GeometryOf(id), windowed) << "a window again";
        ASSERT_EQ(windowed.width, 2 * graph::Width);
        KeyInto(id, "F11");
        std::string mismatch;
        EXPECT_TRUE(Eventually([&] { return GeometryOf(id) == whole; }, std::chrono::seconds(40)))
            << "the window is " << testing::PrintToString(GeometryOf(id));
        EXPECT_TRUE(
            Eventually([&] { return (mismatch = ScreenMismatch(picture.frame, 3)).empty(); }, std::chrono::seconds(40)))
            << mismatch;
        KeyInto(id, "F11");
        EXPECT_TRUE(Eventually([&] { return GeometryOf(id) == windowed; }, std::chrono::seconds(40)))
            << "the window is " << testing::PrintToString(GeometryOf(id));
        // In full screen again, the Enter on the terminal ends it all the same.
        KeyInto(id, "F11");
        EXPECT_TRUE(Eventually([&] { return GeometryOf(id) == whole; }, std::chrono::seconds(40)))
            << "the window is " << testing::PrintToString(GeometryOf(id));
        p.Type("\r");
        ASSERT_TRUE(Eventually([&] { return VisibleWindow(p.Pid()).empty(); }, std::chrono::seconds(40)));
    }
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    EXPECT_EQ(p.Wait().status, 0);
}

// The part of the root window's screenshot that the window covers.
Shot OnScreen(const std::string& id) {
    const Geometry g = GeometryOf(id);
    const Shot root = RootScreenshot();
    if (root.rgb.empty() || g.width <= 0 || g.height <= 0 || g.x < 0 || g.y < 0 || g.x + g.width > root.width ||
        g.y + g.height > root.height)
        return {};
    Shot s{g.width, g.height, ""};
    for (int y = g.y; y < g.y + g.height; ++y)
        s.rgb += root.rgb.substr((static_cast<std::size_t>(y) * root.width + g.x) * 3,
                                 static_cast<std::size_t>(g.width) * 3);
    return s;
}

// The colour a shot of the window shows at a pixel of the frame: the middle
// of the screen pixels over it.
support::ShownAt ShownIn(const Shot& s) {
    return [&s, at = PlacementOf(s)](support::FramePoint p) -> std::optional<graph::Rgb> {
        if (s.rgb.empty() || at.scale < 1) return std::nullopt;
        const std::size_t k =
            (static_cast<std::size_t>(at.FirstY(p.y) + at.scale / 2) * s.width + at.FirstX(p.x) + at.scale / 2) * 3;
        return graph::Rgb{static_cast<std::uint8_t>(s.rgb[k]), static_cast<std::uint8_t>(s.rgb[k + 1]),
                          static_cast<std::uint8_t>(s.rgb[k + 2])};
    };
}

// A run in the window through colour sets: the one it starts in (chosen by
// --palette, or the standard colours), then each P's.
struct ColoursCase {
    const char* name;
    const char* palette;            // --palette's set; none for the standard colours
    std::vector<const char*> sets;  // the set on view at first, then after each P
};
void PrintTo(const ColoursCase& c, std::ostream* os) { *os << c.name; }

class WindowColours : public testing::TestWithParam<ColoursCase> {};

}  // namespace

// P in the window: the same frame in the next colour set, the title naming it;
// on the screen (a screenshot of the root window) the legend's swatches show
// the set's colours of levels 0 to 15 in turn, in the ramps each lighter than
// the last, and every cell of the images its level's swatch colour.
TEST_P(WindowColours, PShowsTheSameFrameInTheNextColours) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    const ColoursCase& c = GetParam();
    const OptionScreens run = StraightRun('2');
    ParkPointer();
    std::vector<std::string> command;
    if (c.palette) command = {ProgramPath(), "--palette", c.palette};
    PtyChild p({"WAYLAND_DISPLAY"}, {}, command);
    const std::string id = WindowOfOption(p, '2');
    ASSERT_FALSE(id.empty()) << NoWindow(p);
    for (std::size_t k = 0; k < c.sets.size(); ++k) {
        const palettes::NamedColours& set = SetNamed(c.sets[k]);
        SCOPED_TRACE(set.name);
        if (k > 0) KeyInto(id, k % 2 ? "p" : "P");
        const std::string said = set.caption.empty() ? "" : std::string(". ") + std::string(set.caption) + ". ";
        const bool ramp = set.name != "standard";
        std::string wrong;
        ASSERT_TRUE(Eventually(
            [&] {
                const std::string title = WindowName(id);
                const Shot shot = OnScreen(id);
                if (said.empty() ? title != run.captions[0] : title.find(said) == std::string::npos)
                    wrong = "the title is " + title;
                else if (!Shows(shot, run.frames[0], set.colours)) wrong = "not the frame in the set's colours";
                else wrong = LevelsWrong(ShownIn(shot), run.readouts[0], set, {Fidelity::Exact, ramp});
                return wrong.empty();
            },
            std::chrono::seconds(40)))
            << wrong;
    }
    LeaveAndQuit(p, id);
}

INSTANTIATE_TEST_SUITE_P(Sets, WindowColours,
                         testing::Values(ColoursCase{"ByP", nullptr, {"standard", "grey", "ordered", "standard"}},
                                         ColoursCase{"PaletteGrey", "grey", {"grey", "ordered"}},
                                         ColoursCase{"PaletteOrdered", "ordered", {"ordered", "standard", "grey"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A screen drawn anew under a pointer at rest has its caption for title,
// whether it comes by Enter, by a value key or with the window shown under
// the pointer; the pointer moved by a point, to the next cell, reads that
// cell out. P shows the same screen again: the text read out stays. On the
// test's X server, and on one with a window manager (which maps the window
// when it comes to it, so that the pointer may be heard entering the window
// before or after the first frame: the window's showing is tried a few times).
class WindowNewScreen : public testing::TestWithParam<bool> {
protected:
    void TearDown() override { ParkPointer(); }
};

TEST_P(WindowNewScreen, ShowsItsCaptionUntilThePointerMoves) {
    const bool manager = GetParam();
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    if (manager)
        for (const char* tool : {"Xvfb", "evilwm"})
            if (!Have(tool)) GTEST_SKIP() << tool << " is needed (scripts/setup.sh --test installs it)";
    const OptionScreens first = StraightRun('4');
    const OptionScreens changed = StraightRun('4', {5, 0});  // 2.5i added
    ASSERT_GE(first.frames.size(), 3u);
    ASSERT_GE(changed.frames.size(), 3u);
    std::optional<FullScreenDesktop> desktop;
    if (manager) {
        desktop.emplace();
        ASSERT_TRUE(desktop->Ready()) << "no X server with a window manager";
    }
    ParkPointer();
    PtyChild p({"WAYLAND_DISPLAY"});
    const std::string id = WindowAtScreen(p, '4', first, 1);
    ASSERT_FALSE(id.empty()) << NoWindow(p);
    const Placed at = PlacementOf(Screenshot(id));
    ASSERT_GE(at.scale, 1);
    const auto key = [&](const std::string& name) { KeyInto(id, name); };
    // The two places the pointer rests at in turn, a point apart: the last
    // column of the left image's first cell and the first of the next cell.
    const graph::ReadoutImage& left = first.readouts[0].image[0];
    const int fy = left.top + left.cell / 2;
    const int fx[2] = {left.left + left.cell - 1, left.left + left.cell};
    const int wx[2] = {at.LastX(fx[0]), at.FirstX(fx[1])};
    int rest = 0;
    const auto moveTo = [&](int k) {
        CommandOutput("xdotool mousemove --window " + id + " " + std::to_string(wx[k]) + " " +
                      std::to_string(at.FirstY(fy)) + " 2>/dev/null");
        rest = k;
    };
    const auto reads = [&](const OptionScreens& run, std::size_t screen, int k) {
        return graph::ReadoutAt(run.readouts[screen], fx[k], fy);
    };
    // The title once the window shows `frame` (in `colours`) titled with one
    // of `titles`, and every event before then has been taken: Up, which
    // option 4 answers with the bell alone, is heard in the terminal.
    const auto titleOnceShown = [&](const graph::Frame& frame, const std::vector<std::string>& titles,
                                    const graph::Colours& colours = graph::Palette) {
        (void)Eventually(
            [&] {
                const std::string title = WindowName(id);
                return std::find(titles.begin(), titles.end(), title) != titles.end() &&
                       Shows(Screenshot(id), frame, colours);
            },
            std::chrono::seconds(40));
        key("Up");
        EXPECT_TRUE(p.Expect("\a", std::chrono::seconds(40))) << "no bell";
        return WindowName(id);
    };
    moveTo(0);
    ASSERT_EQ(titleOnceShown(first.frames[0], {reads(first, 0, 0)}), reads(first, 0, 0));

    // P, three times: the same screen in the next colours, and back; the
    // pointer's text stays.
    for (const char* name : {"grey", "ordered", "standard"}) {
        const auto& set = palettes::All[static_cast<std::size_t>(*palettes::Find(name))];
        key("p");
        EXPECT_EQ(titleOnceShown(first.frames[0], {reads(first, 0, 0), first.captions[0]}, set.colours),
                  reads(first, 0, 0))
            << "after P to " << name;
    }

    // [what brings the screen, its run and screen (from 0)]
    struct Step {
        const char* key;
        const OptionScreens& run;
        std::size_t screen;
    };
    const Step steps[] = {{"Return", first, 1}, {"plus", changed, 1}, {"Return", changed, 2}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        const std::string& caption = step.run.captions[step.screen];
        key(step.key);
        EXPECT_EQ(titleOnceShown(step.run.frames[step.screen], {caption, reads(step.run, step.screen, rest)}), caption);
        moveTo(1 - rest);
        const std::string text = reads(step.run, step.screen, rest);
        EXPECT_TRUE(Eventually([&] { return WindowName(id) == text; }, std::chrono::seconds(40)))
            << WindowName(id) << ", expected " << text;
    }

    // Back at the menu, the pointer where the window shows again: option 4
    // anew under it.
    for (int showing = 1; showing <= (manager ? 4 : 1); ++showing) {
        SCOPED_TRACE("shown again, " + std::to_string(showing));
        const Geometry window = GeometryOf(id);
        key("Escape");
        ASSERT_TRUE(p.Expect("Option:  ", std::chrono::seconds(40)));
        ASSERT_TRUE(Eventually([&] { return VisibleWindow(p.Pid()).empty(); }, std::chrono::seconds(40)));
        CommandOutput("xdotool mousemove " + std::to_string(window.x + wx[1 - rest]) + " " +
                      std::to_string(window.y + at.FirstY(fy)) + " 2>/dev/null");
        rest = 1 - rest;
        p.Type("4\r");
        ASSERT_TRUE(Eventually([&] { return VisibleWindow(p.Pid()) == id; }, std::chrono::seconds(40)));
        ASSERT_EQ(GeometryOf(id), window) << "the window shown elsewhere";
        EXPECT_EQ(titleOnceShown(first.frames[0], {first.captions[0], reads(first, 0, rest)}), first.captions[0]);
        moveTo(1 - rest);
        EXPECT_TRUE(Eventually([&] { return WindowName(id) == reads(first, 0, rest); }, std::chrono::seconds(40)))
            << WindowName(id);
    }
    LeaveAndQuit(p, id);
}

INSTANTIATE_TEST_SUITE_P(Program, WindowNewScreen, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WindowManager" : "NoWindowManager"; });

// ---- Keys typed into the window, each taken once however it comes ----

namespace {

// How a key reaches the window.
enum class Delivery {
    // xdotool key --window: each event by XSendEvent, or by XTEST where the
    // window has the keyboard at that moment (as here, for the press). A key
    // that takes the window away has its release sent to the hidden window,
    // and the X server keeps the key down.
    SentToTheWindow,
    SentAlone,  // press and release by XSendEvent only
    Typed,      // by XTEST into the focused window, as from the keyboard
};
const char* NameOf(Delivery d) {
    switch (d) {
        case Delivery::SentToTheWindow: return "SentToTheWindow";
        case Delivery::SentAlone: return "SentAlone";
        case Delivery::Typed: return "Typed";
    }
    return "";
}

// What one key does on option 4's screen.
enum class Effect { Leaves, NextScreen, NextValue, Saves, NextColours };
struct OnceKey {
    const char* name;
    const char* key;  // the X keysym's name
    int screen;       // of option 4 where it is typed (from 1)
    Effect effect;
};
using OnceCase = std::tuple<OnceKey, Delivery>;
void PrintTo(const OnceKey& c, std::ostream* os) { *os << c.name; }
void PrintTo(Delivery d, std::ostream* os) { *os << NameOf(d); }

const OnceKey OnceKeys[] = {
    {"Escape", "Escape", 1, Effect::Leaves},
    {"EnterOnTheLastScreen", "Return", 4, Effect::Leaves},
    {"Enter", "Return", 1, Effect::NextScreen},
    {"Right", "Right", 1, Effect::NextValue},
    {"S", "s", 1, Effect::Saves},
    {"P", "p", 1, Effect::NextColours},
};

// The X server's key released again (by XTEST) at the end of a case, also of
// one that fails: one the key's delivery has left down would be held down
// into the next case's window.
class ReleasedAtTheEnd {
public:
    explicit ReleasedAtTheEnd(std::string key) : key_(std::move(key)) {}
    ~ReleasedAtTheEnd() { Release(); }
    ReleasedAtTheEnd(const ReleasedAtTheEnd&) = delete;
    ReleasedAtTheEnd& operator=(const ReleasedAtTheEnd&) = delete;
    void Release() const { CommandOutput("xdotool keyup " + key_ + " 2>/dev/null"); }

private:
    std::string key_;
};

// The names of the files in a directory.
std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

class WindowKeysOnce : public testing::TestWithParam<OnceCase> {
protected:
    void TearDown() override { ParkPointer(); }
};

}  // namespace

// A key typed into the window once is taken once, however the X server
// delivers it: Esc on a screen (and Enter on the last) leads back to the menu
// once, Enter goes one screen on, Right moves the value by one step, S saves
// one file, P shows the next set of colours; and the next option chosen in
// the terminal shows its first screen and waits there for Enter (nothing of
// the key is taken by its window). Up, which options 3 and 4 answer with the
// bell alone, marks in the terminal that every key before it has been taken:
// the second bell comes once what the first one's keys asked for is on view.
TEST_P(WindowKeysOnce, TakenOnceAndNotByTheNextWindow) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    const auto& [c, delivery] = GetParam();
    const OptionScreens run = StraightRun('4');
    const OptionScreens changed = StraightRun('4', {5, 0});  // 2.5i added, one step on
    const OptionScreens next = StraightRun('3');
    const auto k = static_cast<std::size_t>(c.screen - 1);
    ASSERT_LT(k, run.frames.size());
    ASSERT_GE(next.frames.size(), 2u);
    const auto& grey = palettes::All[static_cast<std::size_t>(*palettes::Find("grey"))];
    // Option 3's screens in the colours on view after the key (P's last for
    // the run).
    const bool greyAfter = c.effect == Effect::NextColours;
    const graph::Colours& nextColours = greyAfter ? grey.colours : graph::Palette;
    const auto nextTitle = [&](int screen) {
        return CaptionText(Demonstration::SamplingDemo2, screen, StartingValues(Demonstration::SamplingDemo2),
                           greyAfter ? grey.caption : std::string_view());
    };
    ASSERT_EQ(CaptionText(Demonstration::SamplingDemo2, 1, StartingValues(Demonstration::SamplingDemo2)),
              next.captions[0]);
    const std::string saved = "fourier-tutor-4-" + std::to_string(c.screen) + ".png";
    Scratch dir;
    ASSERT_FALSE(dir.Path().empty());
    ParkPointer();
    std::unique_ptr<PtyChild> child;
    {
        const StartedIn in(dir.Path());
        ASSERT_TRUE(in.Changed());
        child = std::make_unique<PtyChild>(std::vector<std::string>{"WAYLAND_DISPLAY"});
    }
    PtyChild& p = *child;
    const ReleasedAtTheEnd released(c.key);
    const std::string id = WindowAtScreen(p, '4', run, c.screen);
    ASSERT_FALSE(id.empty()) << NoWindow(p);
    const auto typed = [&](const std::string& window, const char* key) { KeyInto(window, key); };
    const auto marked = [&](const std::string& window) {
        for (int bell = 0; bell < 2; ++bell) {
            if (VisibleWindow(p.Pid()) != window) return false;
            typed(window, "Up");
            if (!p.Expect("\a", std::chrono::seconds(40))) return false;
        }
        return true;
    };
    // What the window shows after the key once, or why it is not that.
    const auto wrongAfterOnce = [&]() -> std::string {
        const std::string title = WindowName(id);
        switch (c.effect) {
            case Effect::Leaves: return VisibleWindow(p.Pid()).empty() ? "" : "the window stayed: " + title;
            case Effect::NextScreen:
                return title == run.captions[k + 1] && Shows(Screenshot(id), run.frames[k + 1]) ? "" : title;
            case Effect::NextValue:
                return title == changed.captions[k] && Shows(Screenshot(id), changed.frames[k]) ? "" : title;
            case Effect::Saves:
                return title.rfind("Saved " + saved + " in ", 0) == 0 && FilesIn(dir.Path()) == std::vector{saved}
                           ? ""
                           : title + "; files: " + testing::PrintToString(FilesIn(dir.Path()));
            case Effect::NextColours:
                return title.find(". Grey colours. ") != std::string::npos &&
                               Shows(Screenshot(id), run.frames[k], grey.colours)
                           ? ""
                           : title;
        }
        return "";
    };

    if (delivery == Delivery::SentToTheWindow)  // the window has the keyboard
        CommandOutput("xdotool windowfocus --sync " + id + " 2>/dev/null");
    switch (delivery) {
        case Delivery::SentToTheWindow:
            CommandOutput("xdotool key --window " + id + " " + c.key + " 2>/dev/null");
            break;
        case Delivery::SentAlone: ASSERT_TRUE(SendKey(std::stoul(id), c.key)); break;
        case Delivery::Typed: typed(id, c.key); break;
    }
    std::string wrong;
    ASSERT_TRUE(Eventually([&] { return (wrong = wrongAfterOnce()).empty(); }, std::chrono::seconds(40))) << wrong;
    if (c.effect == Effect::Leaves) {
        ASSERT_TRUE(p.Expect("Option:  ", std::chrono::seconds(40)));
    } else {
        ASSERT_TRUE(marked(id)) << "no bell for Up";
        EXPECT_EQ(wrongAfterOnce(), "") << "after the marks";
        typed(id, "Escape");
        ASSERT_TRUE(p.Expect("Option:  ", std::chrono::seconds(40)));
        ASSERT_TRUE(Eventually([&] { return VisibleWindow(p.Pid()).empty(); }, std::chrono::seconds(40)));
    }

    // The next option, chosen in the terminal: its first screen, which stays.
    const std::size_t chosen = p.Shown().size();
    const auto terminal = [&] {  // what the terminal has shown since, once the program waits
        (void)p.Idle(std::chrono::seconds(5));
        return testing::PrintToString(p.Shown().substr(chosen));
    };
    p.Type("3\r");
    std::string shown;
    ASSERT_TRUE(Eventually(
        [&] {
            shown = VisibleWindow(p.Pid());
            return !shown.empty() && WindowName(shown) == nextTitle(1) &&
                   Shows(Screenshot(shown), next.frames[0], nextColours);
        },
        std::chrono::seconds(40)))
        << "option 3's first screen never shown; the terminal: " << terminal();
    // A key its delivery has left down the X server repeats into the window
    // that has the keyboard: into option 3's, which has it now.
    KeyPressWatch watch(std::stoul(shown));
    ASSERT_TRUE(watch.Watching());
    const bool held = KeyDown(c.key);
    if (delivery == Delivery::SentToTheWindow && c.effect == Effect::Leaves) {
        ASSERT_TRUE(held) << "the key's release went to the hidden window: the X server should have it down";
    }
    if (held) {
        ASSERT_TRUE(Eventually([&] { return watch.Pressed(c.key); }, std::chrono::seconds(40)))
            << "the X server never repeated the key";
    }
    ASSERT_TRUE(marked(shown)) << "option 3's window went, or no bell for Up; the terminal: " << terminal();
    EXPECT_EQ(VisibleWindow(p.Pid()), shown) << "option 3's window went";
    EXPECT_EQ(WindowName(shown), nextTitle(1));
    EXPECT_EQ(p.Shown().find("Option:  ", chosen), std::string::npos) << "the menu came back";
    released.Release();  // a key left down by its delivery, before Esc is typed below
    p.Type("\r");
    EXPECT_TRUE(Eventually([&] { return WindowName(shown) == nextTitle(2); }, std::chrono::seconds(40)))
        << "Enter in the terminal: " << WindowName(shown);
    typed(shown, "Escape");
    ASSERT_TRUE(p.Expect("Option:  ", std::chrono::seconds(40)));
    p.Type("0\r");
    const auto f = p.Wait(std::chrono::seconds(40));
    EXPECT_EQ(f.status, 0);
    // The menu three times (at the start, after option 4, after option 3), and
    // the bells of the marks alone.
    EXPECT_EQ(Count(f.out, "Option:  "), 3u) << f.out;
    EXPECT_EQ(Bells(f.out), c.effect == Effect::Leaves ? 2u : 4u);
    EXPECT_EQ(FilesIn(dir.Path()), c.effect == Effect::Saves ? std::vector{saved} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Program, WindowKeysOnce,
    testing::Combine(testing::ValuesIn(OnceKeys),
                     testing::Values(Delivery::SentToTheWindow, Delivery::SentAlone, Delivery::Typed)),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + NameOf(std::get<1>(info.param)); });
