// The window device under a real X server: what it shows, the keys typed into
// it, closing it and losing the display. Needs DISPLAY, xdotool, xwininfo and
// ImageMagick's import; skipped without a display. Run them with
//   scripts/with-xvfb.sh build/tests/ft-tests --gtest_filter='*Window*'
// or through CTest under scripts/with-xvfb.sh, which runs them one at a time.
// The display-loss test starts an Xvfb of its own.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "display/layout.h"
#include "graph/graph.h"
#include "text/keyboard.h"
#include "graph/canvas.h"
#include "graph/screen.h"
#include "graph/session.h"
#include "tests/support/child_process.h"
#include "tests/support/desktop.h"
#include "screens/window.h"
#include "tests/helpers/x_client.h"

extern char** environ;

namespace screen = graph;
using screen::Frame;
using screen::Height;
using screen::Width;

namespace {

constexpr auto Patience = std::chrono::seconds(10);

// Polls `done` until it holds or the patience runs out, pumping the keyboard
// (and with it the events of the window that adds its keys to it) in between.
bool Eventually(text::Keyboard& keyboard, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    for (;;) {
        keyboard.Poll();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool operator==(screen::Rgb a, screen::Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The colour expected at each pixel of the window; none where any will do.
using Expectation = std::function<std::optional<screen::Rgb>(int x, int y)>;

// The frame shown at an integer scale with its top-left corner at (left, top),
// black around it.
Expectation Shown(const Frame& frame, int scale, int left, int top) {
    return [&frame, scale, left, top](int x, int y) -> std::optional<screen::Rgb> {
        const int fx = (x - left) / scale, fy = (y - top) / scale;
        if (x < left || y < top || fx >= Width || fy >= Height) return screen::Rgb{0, 0, 0};
        return screen::Palette[frame[static_cast<std::size_t>(fy) * Width + fx]];
    };
}

Expectation AllBlack() {
    return [](int, int) -> std::optional<screen::Rgb> { return screen::Rgb{0, 0, 0}; };
}

// Compares a capture with the expectation; describes the first mismatch.
std::string Mismatch(const support::Shot& image, int width, int height, const Expectation& expected) {
    if (image.width != width || image.height != height)
        return "window is " + std::to_string(image.width) + "x" + std::to_string(image.height) + ", expected " +
               std::to_string(width) + "x" + std::to_string(height);
    int differ = 0;
    std::string first;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (const auto want = expected(x, y); want && !(image.At(x, y) == *want) && differ++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return differ ? std::to_string(differ) + " pixels differ, first at " + first : "";
}

// Waits until the window shows what is expected; the last mismatch otherwise.
std::string EventuallyShows(text::Keyboard& keyboard, const std::string& window, int width, int height,
                            const Expectation& expected) {
    std::string mismatch;
    Eventually(keyboard, [&] {
        mismatch = Mismatch(support::Screenshot(window), width, height, expected);
        return mismatch.empty();
    });
    return mismatch;
}

// A test card: every palette colour as a block, outlines and text.
void DrawTestCard() {
    for (int c = 0; c < 16; ++c) {
        SetFillStyle(SolidFill, static_cast<std::int16_t>(c));
        Bar(static_cast<std::int16_t>(40 * c), 300, static_cast<std::int16_t>(40 * c + 39), 339);
    }
    using layout::LeftBox, layout::RightBox;
    Rectangle(LeftBox.left, LeftBox.top, LeftBox.right, LeftBox.bottom);
    Rectangle(RightBox.left, RightBox.top, RightBox.right, RightBox.bottom);
    SetFillStyle(SolidFill, 13);
    Bar(1, 1, 1, 256);  // one-pixel details show whether the scaling is exact
    OutTextXY(20, 270, "fourier-tutor 0123456789 -.");
    SetTextStyle(DefaultFont, VertDir, 1);
    OutTextXY(300, 20, "12.34");
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
        if (!support::Have("xdotool") || !support::Have("import") || !support::Have("xwininfo"))
            GTEST_SKIP() << "xdotool, xwininfo and ImageMagick's import are needed";
        std::int16_t driver, mode;
        DetectGraph(driver, mode);
        ASSERT_EQ(driver, VgaDriver) << "DISPLAY is set, yet no window: "
                                     << (screens::WindowFailure() ? screens::WindowFailure()->reason
                                                                  : "no reason given");
        InitGraph(driver, mode, "");
        ASSERT_EQ(GraphResult(), grOk);
        ASSERT_TRUE(Eventually(keyboard_, [&] {
            return !(id_ = support::WindowNamed(::getpid(), "^fourier-tutor$")).empty();
        })) << "no window named fourier-tutor";
    }
    void TearDown() override { RestoreCrtMode(); }
    void Xdotool(const std::string& arguments) { support::CommandOutput("xdotool " + arguments + " 2>/dev/null"); }
    unsigned long Id() const { return std::stoul(id_); }
    // A keyboard of the test's own, the one the window's probe is given: the
    // window's keys and events come through it alone.
    text::Keyboard keyboard_;
    screen::Session session_{keyboard_, {screens::WindowProbe()}};
    screen::Canvas canvas_;
    screen::DrawingOn drawing_{session_, canvas_};
    std::string id_;
};

TEST_F(WindowTest, ShowsThePresentedFrameAtItsScale) {
    DrawTestCard();
    screen::Present();
    support::Shot first;
    ASSERT_TRUE(Eventually(keyboard_, [&] { return (first = support::Screenshot(id_)).width > 0; }));
    const int scale = first.width / Width;
    ASSERT_TRUE(scale == 1 || scale == 2) << first.width << "x" << first.height;
    if (!support::WindowManagerRuns()) {
        std::istringstream display(support::CommandOutput("xdotool getdisplaygeometry"));
        int w = 0, h = 0;
        display >> w >> h;
        EXPECT_EQ(scale, w >= 2 * Width && h >= 2 * Height ? 2 : 1) << "display " << w << "x" << h;
    }
    const Frame frame = screen::Current();
    EXPECT_EQ(EventuallyShows(keyboard_, id_, Width * scale, Height * scale, Shown(frame, scale, 0, 0)), "");
}

TEST_F(WindowTest, AResizedWindowKeepsTheFrameCentredBetweenBlackBars) {
    DrawTestCard();
    screen::Present();
    const Frame frame = screen::Current();
    support::Shot before;
    ASSERT_TRUE(Eventually(keyboard_, [&] { return (before = support::Screenshot(id_)).width > 0; }));

    struct Size {
        int width, height, scale, left, top;
    };
    for (const Size s : {Size{1000, 600, 1, 180, 60}, Size{1280, 980, 2, 0, 10}}) {
        Xdotool("windowsize " + id_ + " " + std::to_string(s.width) + " " + std::to_string(s.height));
        EXPECT_EQ(EventuallyShows(keyboard_, id_, s.width, s.height, Shown(frame, s.scale, s.left, s.top)), "")
            << s.width << "x" << s.height;
    }

    // Never smaller than one pixel per pixel on a desktop that has room: the
    // minimum size is the window's hint, and held where nothing enforces it.
    Xdotool("windowsize " + id_ + " 300 200");
    EXPECT_EQ(EventuallyShows(keyboard_, id_, 640, 480, Shown(frame, 1, 0, 0)), "");
    EXPECT_NE(support::CommandOutput("xprop -id " + id_ + " WM_NORMAL_HINTS").find("minimum size: 640 by 480"),
              std::string::npos)
        << support::CommandOutput("xprop -id " + id_ + " WM_NORMAL_HINTS");

    Xdotool("windowsize " + id_ + " " + std::to_string(before.width) + " " + std::to_string(before.height));
    EXPECT_TRUE(Eventually(keyboard_, [&] { return support::Screenshot(id_).width == before.width; }));
}

// F11 or Alt-Enter: the window covers the screen, the frame at the largest
// whole scale there, centred on black (without a window manager the window
// does it itself; with one, that one decides); the same key again: the
// window as it was, showing the same.
TEST_F(WindowTest, TheFullScreenKeysCoverTheScreenAndGiveTheWindowBack) {
    DrawTestCard();
    screen::Present();
    const Frame frame = screen::Current();
    support::Shot before;
    ASSERT_TRUE(Eventually(keyboard_, [&] { return (before = support::Screenshot(id_)).width > 0; }));
    const int scale = before.width / Width;
    const std::string geometry = support::CommandOutput("xdotool getwindowgeometry " + id_);
    std::istringstream display(support::CommandOutput("xdotool getdisplaygeometry"));
    int w = 0, h = 0;
    display >> w >> h;
    const bool byItself = !support::WindowManagerRuns();
    const int fullScale = std::min(w / Width, h / Height);
    auto& keyboard = keyboard_;
    // Each key pressed, then z: when z has come, the key has been taken.
    const auto press = [&](const char* key) {
        Xdotool(std::string("key --window ") + id_ + " " + key + " z");
        EXPECT_TRUE(Eventually(keyboard_, [&] { return !keyboard.Empty(); })) << key;
        if (!keyboard.Empty()) {
            EXPECT_EQ(keyboard.Take().code, 'z') << key;
        }
    };
    for (const char* key : {"F11", "alt+Return"}) {
        press(key);
        if (byItself) {
            EXPECT_TRUE(Eventually(keyboard_,
                                   [&] {
                                       return support::CommandOutput("xdotool getwindowgeometry " + id_)
                                                  .find("Geometry: " + std::to_string(w) + "x" + std::to_string(h)) !=
                                              std::string::npos;
                                   }))
                << key << ": " << support::CommandOutput("xdotool getwindowgeometry " + id_);
            EXPECT_EQ(EventuallyShows(keyboard_, id_, w, h,
                                      Shown(frame, fullScale, (w - Width * fullScale) / 2,
                                            (h - Height * fullScale) / 2)),
                      "")
                << key;
        }
        press(key);
        EXPECT_TRUE(Eventually(keyboard_, [&] {
            return support::CommandOutput("xdotool getwindowgeometry " + id_) == geometry;
        })) << key;
        EXPECT_EQ(EventuallyShows(keyboard_, id_, before.width, before.height, Shown(frame, scale, 0, 0)), "") << key;
    }
}

TEST_F(WindowTest, RestoreCrtModeHidesTheWindowAndReopeningShowsNoTraceOfTheOldScreen) {
    DrawTestCard();
    screen::Present();
    const Frame frame = screen::Current();
    support::Shot shown;
    ASSERT_TRUE(Eventually(keyboard_, [&] { return (shown = support::Screenshot(id_)).width > 0; }));
    const int scale = shown.width / Width;
    ASSERT_EQ(EventuallyShows(keyboard_, id_, shown.width, shown.height, Shown(frame, scale, 0, 0)), "");
    RestoreCrtMode();
    EXPECT_TRUE(Eventually(keyboard_, [&] {
        return support::CommandOutput("xwininfo -id " + id_).find("IsUnMapped") != std::string::npos;
    }));

    std::int16_t driver = VgaDriver, mode = VgaHiMode;
    InitGraph(driver, mode, "");
    ASSERT_EQ(GraphResult(), grOk);
    EXPECT_TRUE(Eventually(keyboard_, [&] {
        return support::CommandOutput("xwininfo -id " + id_).find("IsViewable") != std::string::npos;
    }));
    EXPECT_EQ(EventuallyShows(keyboard_, id_, shown.width, shown.height, AllBlack()), "");
}

struct Typing {
    const char* name;
    std::string xdotool;  // arguments after "xdotool", "%w" for the window
    std::vector<std::uint8_t> codes;
};
void PrintTo(const Typing& t, std::ostream* os) { *os << t.xdotool; }
class WindowKeysTest : public WindowTest, public ::testing::WithParamInterface<Typing> {};

TEST_P(WindowKeysTest, ReachTheKeyboardAsTypedKeys) {
    std::string command = GetParam().xdotool;
    for (std::size_t at; (at = command.find("%w")) != std::string::npos;) command.replace(at, 2, id_);
    Xdotool(command);
    Xdotool("key --window " + id_ + " z");  // when it has arrived, everything before it has
    auto& keyboard = keyboard_;
    std::vector<std::uint8_t> codes;
    ASSERT_TRUE(Eventually(keyboard_, [&] {
        while (!keyboard.Empty()) {
            const auto key = keyboard.Take();
            EXPECT_TRUE(key.typed);
            codes.push_back(key.code);
        }
        return !codes.empty() && codes.back() == 'z';
    })) << "the keys did not arrive";
    codes.pop_back();
    EXPECT_EQ(codes, GetParam().codes);
    EXPECT_FALSE(keyboard.BreakRequested());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WindowKeysTest,
    ::testing::Values(Typing{"Enter", "key --window %w Return KP_Enter", {13, 13}},
                      Typing{"EditingKeys", "key --window %w BackSpace Tab Escape", {8, 9, 27}},
                      Typing{"Text", "type --window %w 'a1. -X'", {'a', '1', '.', ' ', '-', 'X'}},
                      Typing{"Punctuation", "type --window %w '!@#~'", {'!', '@', '#', '~'}},
                      Typing{"CursorKeys",
                             "key --window %w Up Down Left Right Home End Prior Next Insert Delete",
                             {0, 72, 0, 80, 0, 75, 0, 77, 0, 71, 0, 79, 0, 73, 0, 81, 0, 82, 0, 83}},
                      Typing{"FunctionKeys", "key --window %w F1 F2 F10 F12", {0, 59, 0, 60, 0, 68, 0, 134}},
                      Typing{"NotAscii", "key --window %w eacute", {}},
                      Typing{"ModifiersAlone", "key --window %w Shift_L Control_L", {}}),
    [](const ::testing::TestParamInfo<Typing>& info) { return std::string(info.param.name); });

// F11 and Alt-Enter are the window's own (to the whole desktop and back):
// no key for the program.
INSTANTIATE_TEST_SUITE_P(
    FullScreen, WindowKeysTest,
    ::testing::Values(Typing{"F11AndAltEnter",
                             "key --window %w F1 F11 F11 alt+Return alt+Return alt+KP_Enter alt+KP_Enter F2",
                             {0, 59, 0, 60}}),
    [](const ::testing::TestParamInfo<Typing>& info) { return std::string(info.param.name); });

struct Breaking {
    const char* name;
    std::string xdotool;  // arguments with "%w" for the window; empty: a close request
    bool breaks;          // Ctrl-C: a break; closing the window: one Escape, the way back to the menu
};
void PrintTo(const Breaking& b, std::ostream* os) { *os << b.name; }
class WindowBreakTest : public WindowTest, public ::testing::WithParamInterface<Breaking> {};

TEST_P(WindowBreakTest, BreaksOrLeaves) {
    auto& keyboard = keyboard_;
    ASSERT_FALSE(keyboard.BreakRequested());
    std::string command = GetParam().xdotool;
    for (std::size_t at; (at = command.find("%w")) != std::string::npos;) command.replace(at, 2, id_);
    if (command.empty()) ASSERT_TRUE(support::RequestClose(Id()));
    else Xdotool(command);
    if (GetParam().breaks) {
        EXPECT_TRUE(Eventually(keyboard_, [&] { return keyboard.BreakRequested(); }));
        EXPECT_TRUE(keyboard.Empty()) << "a break puts no key into the buffer";
        return;
    }
    EXPECT_TRUE(Eventually(keyboard_, [&] {
        (void)keyboard.Poll();
        return !keyboard.Empty();
    }));
    for (int k = 0; k < 5; ++k) (void)keyboard.Poll();  // a window that is gone tells it once
    ASSERT_EQ(keyboard.Size(), 1u);
    const auto key = keyboard.Take();
    EXPECT_EQ(key.code, 27);
    EXPECT_TRUE(key.typed);
    EXPECT_FALSE(keyboard.BreakRequested());
}

INSTANTIATE_TEST_SUITE_P(Breaks, WindowBreakTest,
                         ::testing::Values(Breaking{"CtrlC", "key --window %w ctrl+c", true},
                                           Breaking{"CtrlBreak", "key --window %w ctrl+Pause", true},
                                           Breaking{"WindowClosed", "", false},
                                           // Destroyed by another program: the same as its close request.
                                           Breaking{"WindowDestroyed", "windowclose %w", false}),
                         [](const ::testing::TestParamInfo<Breaking>& info) { return std::string(info.param.name); });

// ---- Losing the display ----

// Starts a program with extra environment and its standard output on a pipe.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, int* out) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> env;
    auto replaced = [&](const std::string& e) {
        for (const auto& x : extraEnv)
            if (e.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0) return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!replaced(*e)) env.emplace_back(*e);
    for (const auto& e : extraEnv) env.push_back(e);
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    *out = pipeFds[0];
    return pid;
}

// Reads from a descriptor until `text` has come (or, with no text, until the
// end); false at the end or when the patience runs out before.
bool ReadUntil(int fd, const std::string& text, std::string& got) {
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (text.empty() || got.find(text) == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return text.empty();
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// Waits for a process to end; false when it is still running after the patience.
bool Reap(pid_t pid, int& status) {
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A program whose window's X server ends while it waits for a key ends with a
// failure status, after the clean-ups (the terminal restore) have run.
TEST(WindowDisplayLoss, EndsTheProgramWithFailureAfterTheCleanups) {
    if (!support::Have("Xvfb")) GTEST_SKIP() << "Xvfb is needed";
    // Xvfb picks a free display and writes its number to its standard output.
    int serverOut = -1;
    const pid_t server =
        Spawn({"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"}, {}, &serverOut);
    ASSERT_GT(server, 0);
    std::string number;
    const bool started = ReadUntil(serverOut, "\n", number);
    int childOut = -1;
    const pid_t child =
        started ? Spawn({FT_DISPLAY_LOSS_CHILD}, {"DISPLAY=:" + number.substr(0, number.size() - 1)}, &childOut) : -1;
    std::string output;
    const bool opened = child > 0 && ReadUntil(childOut, "open\n", output);
    ::kill(server, SIGTERM);
    int status = 0;
    ::waitpid(server, &status, 0);
    ::close(serverOut);
    ASSERT_TRUE(started) << "Xvfb did not start";
    ASSERT_GT(child, 0);

    const bool ended = Reap(child, status);
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ReadUntil(childOut, "", output);
    ::close(childOut);
    ASSERT_TRUE(opened) << "the window did not open: " << output;
    ASSERT_TRUE(ended) << "the program hangs after losing its display";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(output.find("clean-ups ran\n"), std::string::npos) << output;
}

}  // namespace
