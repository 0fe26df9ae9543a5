// The program in a real kitty terminal on an X server of the test's own, read
// back from screenshots of the server's root window: every screen of option 4
// is the program's frame pixel for pixel at a whole scale, and in the ramps
// the legend and the cells show the levels in order.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "common/palettes.h"
#include "graph/screen.h"
#include "tests/support/child_process.h"
#include "tests/support/desktop.h"
#include "tests/support/level_colours.h"
#include "tests/support/own_processes.h"
#include "tests/support/straight_runs.h"

namespace {

using support::CommandOutput;
using support::End;
using support::Eventually;
using support::Shot;
using support::Start;

// The pixels of the shot's area at (left, top) that differ from the frame
// with every pixel as scale x scale screen pixels; -1 where the area is off
// the shot.
long Differing(const Shot& shot, int left, int top, const graph::Frame& frame, int scale) {
    if (left < 0 || top < 0 || left + graph::Width * scale > shot.width || top + graph::Height * scale > shot.height)
        return -1;
    long wrong = 0;
    for (int y = 0; y < graph::Height * scale; ++y)
        for (int x = 0; x < graph::Width * scale; ++x) {
            const auto& want = graph::Palette[frame[static_cast<std::size_t>(y / scale) * graph::Width + x / scale]];
            const graph::Rgb got = shot.At(left + x, top + y);
            if (got.r != want.r || got.g != want.g || got.b != want.b) ++wrong;
        }
    return wrong;
}

// The colour a shot shows at a pixel of the frame drawn at (left, top), every
// pixel as scale x scale screen pixels: the middle of them.
support::ShownAt ShownAt(const Shot& shot, int left, int top, int scale) {
    return [&shot, left, top, scale](support::FramePoint p) -> std::optional<graph::Rgb> {
        const int x = left + p.x * scale + scale / 2, y = top + p.y * scale + scale / 2;
        if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) return std::nullopt;
        return shot.At(x, y);
    };
}

// A kitty of 1400 x 1000 pixels on an X server of the test's own, running
// the program, its menu on view (Open); the servers ended at the test's end,
// their logs kept where it failed.
class KittyTerminal : public testing::Test {
protected:
    // 1280 x 960 fits 1400 x 1000 above the caption's row, 1920 x 1440 does not.
    static constexpr int Scale = 2;

    void SetUp() override {
        if (!support::Have("kitty")) GTEST_SKIP() << "kitty is not installed (scripts/setup.sh --test installs it)";
        for (const char* tool : {"Xvfb", "xdotool", "import"}) ASSERT_TRUE(support::Have(tool)) << tool << " is needed";
    }

    // The program started with these arguments.
    void Open(const std::vector<std::string>& programArguments = {}) {
        ASSERT_NO_FATAL_FAILURE(StartServer());
        ASSERT_NO_FATAL_FAILURE(StartKitty(programArguments));
        ASSERT_NO_FATAL_FAILURE(AwaitMenu());
    }

    void TearDown() override {
        End(kitty_);
        End(server_);
        // The servers' logs are kept where the test failed.
        if (!HasFailure())
            for (const char* log : {"-xvfb.log", "-kitty.log"}) std::remove((scratch_ + log).c_str());
    }

    void Keys(const std::string& what) { support::KeyInto(window_, what, display_); }

    Shot Screenshot() const { return support::RootScreenshot(display_); }

    // Keeps the shot beside the logs; its path.
    std::string Keep(const Shot& shot, const std::string& name) const {
        const std::string kept = scratch_ + "-" + name + ".ppm";
        if (shot.width == 0) return "no screenshot";
        if (FILE* f = std::fopen(kept.c_str(), "wb")) {
            std::fprintf(f, "P6\n%d %d\n255\n", shot.width, shot.height);
            std::fwrite(shot.rgb.data(), 1, shot.rgb.size(), f);
            std::fclose(f);
        }
        return kept;
    }

    // Back at the menu, 0 ends the program and kitty with it.
    void Quit() {
        Keys("0 Return");
        const bool ended =
            Eventually([&] { return ::waitpid(kitty_, nullptr, WNOHANG) == kitty_; }, std::chrono::seconds(60));
        EXPECT_TRUE(ended) << "kitty still runs after option 0";
        if (ended) kitty_ = 0;
    }

    int left_ = -1, top_ = -1;  // the window's corner on the screen

private:
    // A server that keeps its state between clients, on a display it picks.
    void StartServer() {
        const support::OwnXServer server = support::StartXServer(1600, 1200, scratch_ + "-xvfb.log");
        server_ = server.pid;
        ASSERT_GT(server_, 0);
        display_ = server.display;
        ASSERT_FALSE(display_.name.empty()) << "Xvfb did not start: " << CommandOutput("cat " + scratch_ + "-xvfb.log");
    }

    // kitty drawn in software, its settings its defaults and these alone: the
    // text area from the window's corner (no padding, the cells not centred),
    // no blinking, no question on closing.
    void StartKitty(const std::vector<std::string>& programArguments) {
        std::vector<std::string> command = {"kitty",
                                            "--config",
                                            "NONE",
                                            "--class",
                                            "fourier-tutor-kitty-test",
                                            "-o",
                                            "linux_display_server=x11",
                                            "-o",
                                            "font_size=11",
                                            "-o",
                                            "initial_window_width=1400",
                                            "-o",
                                            "initial_window_height=1000",
                                            "-o",
                                            "remember_window_size=no",
                                            "-o",
                                            "window_padding_width=0",
                                            "-o",
                                            "placement_strategy=top-left",
                                            "-o",
                                            "cursor_blink_interval=0",
                                            "-o",
                                            "confirm_os_window_close=0",
                                            "-o",
                                            "enable_audio_bell=no",
                                            "-o",
                                            "allow_remote_control=no",
                                            "env",
                                            "-u",
                                            "DISPLAY",
                                            "-u",
                                            "WAYLAND_DISPLAY",
                                            support::ProgramPath()};
        command.insert(command.end(), programArguments.begin(), programArguments.end());
        kitty_ =
            Start(command, {"DISPLAY=" + display_.name, "LIBGL_ALWAYS_SOFTWARE=1"}, nullptr, scratch_ + "-kitty.log");
        ASSERT_GT(kitty_, 0);
        ASSERT_TRUE(Eventually([&] { return !(window_ = support::VisibleWindow(kitty_, display_)).empty(); },
                               std::chrono::seconds(60)))
            << "no kitty window: " << CommandOutput("cat " + scratch_ + "-kitty.log");
        // Where the window is on the screen, and its size.
        const support::Geometry geometry = support::GeometryOf(window_, display_);
        left_ = geometry.x;
        top_ = geometry.y;
        ASSERT_EQ(geometry.width, 1400) << testing::PrintToString(geometry);
        ASSERT_EQ(geometry.height, 1000) << testing::PrintToString(geometry);
    }

    // The keys go in once the program's menu is on view (typed earlier, the
    // terminal would echo them): more lit pixels than kitty's cursor alone.
    void AwaitMenu() {
        ASSERT_TRUE(Eventually(
            [&] {
                const Shot s = Screenshot();
                long lit = 0;
                for (int y = top_; y < top_ + 1000 && y < s.height; ++y)
                    for (int column = left_; column < left_ + 1400 && column < s.width; ++column) {
                        const graph::Rgb p = s.At(column, y);
                        lit += p.r != 0 || p.g != 0 || p.b != 0;
                    }
                return lit > 3000;
            },
            std::chrono::seconds(60)))
            << "the menu never showed";
    }

    const std::string scratch_ = ::testing::TempDir() + "kitty-terminal-" + std::to_string(::getpid());
    pid_t server_ = 0, kitty_ = 0;
    support::XDisplay display_;
    std::string window_;
};

TEST_F(KittyTerminal, EveryScreenOfOption4IsTheFrameAtAWholeScale) {
    // The frames the program draws, from its own code.
    const auto frames = support::StraightRun('4').frames;
    ASSERT_EQ(frames.size(), 4u);

    ASSERT_NO_FATAL_FAILURE(Open());
    Keys("4 Return");
    for (std::size_t k = 0; k < frames.size(); ++k) {
        Shot shot;
        const bool shown =
            Eventually([&] { return Differing(shot = Screenshot(), left_, top_, frames[k], Scale) == 0; },
                       std::chrono::seconds(60));
        ASSERT_TRUE(shown) << "screen " << k + 1
                           << " (the last screenshot: " << Keep(shot, "screen" + std::to_string(k + 1))
                           << "): " << std::to_string(Differing(shot, left_, top_, frames[k], Scale))
                           << " pixels differ from the frame at " << Scale << " x";
        Keys("Return");
    }
    Quit();
}

// P in kitty, and --palette: the picture's palette, read from the screen at
// the legend's swatches, gives the set's colours of levels 0 to 15 in turn,
// each lighter than the last, and every cell of the images its level's
// colour.
TEST_F(KittyTerminal, TheRampsShowTheLevelsInOrder) {
    const support::OptionScreens run = support::StraightRun('2');
    ASSERT_NO_FATAL_FAILURE(Open({"--palette", "ordered"}));
    Keys("2 Return");
    // --palette's set, then P's: the standard colours, then grey.
    for (const char* name : {"ordered", "standard", "grey"}) {
        SCOPED_TRACE(name);
        const palettes::NamedColours& set = support::SetNamed(name);
        if (std::string(name) != "ordered") Keys("p");
        Shot shot;
        std::string wrong;
        const bool shown = Eventually(
            [&] {
                shot = Screenshot();
                wrong = support::LevelsWrong(ShownAt(shot, left_, top_, Scale), run.readouts[0], set,
                                             {support::Fidelity::Exact, set.name != "standard"});
                return wrong.empty();
            },
            std::chrono::seconds(60));
        ASSERT_TRUE(shown) << wrong << " (the last screenshot: " << Keep(shot, name) << ")";
    }
    Keys("Escape");
    Quit();
}

}  // namespace
