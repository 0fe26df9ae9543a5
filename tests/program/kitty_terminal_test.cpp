// The program in a real kitty terminal on an X server of the test's own: every
// screen of option 4, read back from a screenshot of the server's root window,
// is the program's frame pixel for pixel at a whole scale.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graph/screen.h"
#include "shell/menu.h"
#include "tests/support/child_process.h"
#include "tests/support/own_processes.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"

namespace {

using support::CommandOutput;
using support::End;
using support::Eventually;
using support::Start;
using Clock = std::chrono::steady_clock;

bool Have(const std::string& tool) { return !CommandOutput("command -v " + tool + " 2>/dev/null").empty(); }

// A line from a descriptor, within the bound.
std::string ReadLine(int fd, std::chrono::seconds bound) {
    std::string line;
    const auto deadline = Clock::now() + bound;
    while (line.find('\n') == std::string::npos && Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char c;
        if (::read(fd, &c, 1) != 1) break;
        line += c;
    }
    return line.find('\n') == std::string::npos ? std::string() : line.substr(0, line.find('\n'));
}

// A screenshot as RGB rows, from ImageMagick's PPM.
struct Shot {
    int width = 0, height = 0;
    std::string rgb;
    const unsigned char* At(int x, int y) const {
        return reinterpret_cast<const unsigned char*>(rgb.data()) + (static_cast<std::size_t>(y) * width + x) * 3;
    }
};

Shot ReadPpm(const std::string& ppm) {
    Shot s;
    int maxValue = 0, used = 0;
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &s.width, &s.height, &maxValue, &used) != 3 || maxValue != 255)
        return {};
    const std::size_t start = static_cast<std::size_t>(used) + 1;  // one blank after the header
    const std::size_t size = static_cast<std::size_t>(s.width) * s.height * 3;
    if (ppm.size() < start + size) return {};
    s.rgb = ppm.substr(start, size);
    return s;
}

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
            const unsigned char* got = shot.At(left + x, top + y);
            if (got[0] != want.r || got[1] != want.g || got[2] != want.b) ++wrong;
        }
    return wrong;
}

TEST(KittyTerminal, EveryScreenOfOption4IsTheFrameAtAWholeScale) {
    if (!Have("kitty")) GTEST_SKIP() << "kitty is not installed (scripts/setup.sh --test installs it)";
    for (const char* tool : {"Xvfb", "xdotool", "import"}) ASSERT_TRUE(Have(tool)) << tool << " is needed";

    // The frames the program draws, from its own code.
    auto screen = support::InstallMemoryScreen();
    {
        support::MemoryConsole con(true);
        con.Keys().Batch("4\r").Batch("\r").Batch("\r").Batch("\r").Batch("\r").Batch("0\r");
        con.Run([] { MainMenu(); });
    }
    const auto frames = screen->frames;
    graph::ResetDetection();
    ASSERT_EQ(frames.size(), 4u);

    const std::string scratch = ::testing::TempDir() + "kitty-terminal-" + std::to_string(::getpid());
    // A server that keeps its state between clients, on a display it picks.
    int serverOut = -1;
    const pid_t server =
        Start({"Xvfb", "-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0", "1600x1200x24"}, {},
              &serverOut, scratch + "-xvfb.log");
    ASSERT_GT(server, 0);
    const std::string number = ReadLine(serverOut, std::chrono::seconds(30));
    ::close(serverOut);
    if (number.empty()) End(server);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start: " << CommandOutput("cat " + scratch + "-xvfb.log");
    const std::string display = "DISPLAY=:" + number;
    // Every X client the test runs has a bound of its own.
    const std::string x = display + " timeout 20 ";

    // A kitty of 1400 x 1000 pixels, drawn in software, its settings its
    // defaults and these alone: the text area from the window's corner (no
    // padding, the cells not centred), no blinking, no question on closing.
    const pid_t kitty = Start({"kitty",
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
                               support::ProgramPath()},
                              {display, "LIBGL_ALWAYS_SOFTWARE=1"}, nullptr, scratch + "-kitty.log");
    ASSERT_GT(kitty, 0);
    struct Ending {
        pid_t kitty, server;
        ~Ending() {
            End(kitty);
            End(server);
        }
    } ending{kitty, server};

    std::string window;
    ASSERT_TRUE(Eventually(
        [&] {
            window = CommandOutput(x + "xdotool search --onlyvisible --pid " + std::to_string(kitty) + " 2>/dev/null");
            window = window.substr(0, window.find('\n'));
            return !window.empty();
        },
        std::chrono::seconds(60)))
        << "no kitty window: " << CommandOutput("cat " + scratch + "-kitty.log");
    // Where the window is on the screen, and its size.
    int left = -1, top = -1, width = 0, height = 0;
    const std::string geometry = CommandOutput(x + "xdotool getwindowgeometry --shell " + window);
    std::sscanf(geometry.c_str() + geometry.find("X="), "X=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &left, &top, &width,
                &height);
    ASSERT_EQ(width, 1400) << geometry;
    ASSERT_EQ(height, 1000) << geometry;
    // 1280 x 960 fits 1400 x 1000 above the caption's row, 1920 x 1440 does not.
    constexpr int Scale = 2;

    const auto keys = [&](const std::string& what) {
        CommandOutput(x + "xdotool windowfocus --sync " + window + " key " + what + " 2>&1");
    };
    Shot shot;
    const auto shows = [&](const graph::Frame& frame) {
        shot = ReadPpm(CommandOutput(x + "import -window root -depth 8 ppm:- 2>/dev/null"));
        return Differing(shot, left, top, frame, Scale) == 0;
    };
    // The keys go in once the program's menu is on view (typed earlier, the
    // terminal would echo them): more lit pixels than kitty's cursor alone.
    ASSERT_TRUE(Eventually(
        [&] {
            const Shot s = ReadPpm(CommandOutput(x + "import -window root -depth 8 ppm:- 2>/dev/null"));
            long lit = 0;
            for (int y = top; y < top + height && y < s.height; ++y)
                for (int column = left; column < left + width && column < s.width; ++column) {
                    const unsigned char* p = s.At(column, y);
                    lit += p[0] != 0 || p[1] != 0 || p[2] != 0;
                }
            return lit > 3000;
        },
        std::chrono::seconds(60)))
        << "the menu never showed";
    keys("4 Return");
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const bool shown = Eventually([&] { return shows(frames[k]); }, std::chrono::seconds(60));
        const std::string kept = scratch + "-screen" + std::to_string(k + 1) + ".ppm";
        if (!shown && shot.width > 0) {
            if (FILE* f = std::fopen(kept.c_str(), "wb")) {
                std::fprintf(f, "P6\n%d %d\n255\n", shot.width, shot.height);
                std::fwrite(shot.rgb.data(), 1, shot.rgb.size(), f);
                std::fclose(f);
            }
        }
        ASSERT_TRUE(shown) << "screen " << k + 1 << " (the last screenshot: " << kept << "): "
                           << (shot.width == 0
                                   ? std::string("no screenshot")
                                   : std::to_string(Differing(shot, left, top, frames[k], Scale)) +
                                         " pixels differ from the frame at " + std::to_string(Scale) + " x");
        keys("Return");
    }
    // Back at the menu, 0 ends the program and kitty with it.
    keys("0 Return");
    const bool ended =
        Eventually([&] { return ::waitpid(kitty, nullptr, WNOHANG) == kitty; }, std::chrono::seconds(60));
    EXPECT_TRUE(ended) << "kitty still runs after option 0";
    if (ended) ending.kitty = 0;
    // The servers' logs are kept where the test failed.
    if (!HasFailure())
        for (const char* log : {"-xvfb.log", "-kitty.log"}) std::remove((scratch + log).c_str());
}

}  // namespace
