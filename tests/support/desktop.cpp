/*
 * Runs X tools and an Xvfb server as child processes and turns what they print into window ids,
 * names, geometry and pixels. The queries, keys and screenshots build a command line, and XClient
 * chooses the display it runs on. A picture passes from import through ReadPpm into a Shot, which
 * Shows compares with a frame. Window ids are kept as the strings xdotool printed, ready for the
 * next command. The tools' error output is discarded, so failure appears as an empty string, an
 * empty shot or the default geometry.
 */
#include "tests/support/desktop.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "tests/support/child_process.h"
#include "tests/support/own_processes.h"

namespace support {
namespace {

// The first line of what a command wrote, without its line end.
std::string FirstLine(const std::string& out) {
    // Text with no line end counts as no line, so output cut short gives an empty string and not
    // part of a number.
    const auto nl = out.find('\n');
    return nl == std::string::npos ? "" : out.substr(0, nl);
}

// A line from a descriptor within the bound, without its line end; empty
// where none came.
std::string LineWithin(int fd, std::chrono::seconds bound) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // Polling in slices of 100 ms lets the deadline be checked again while nothing arrives.
    // Reading a byte at a time stops exactly at the line end; an end of file leaves the loop
    // early, and FirstLine then drops the unfinished line.
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char c;
        if (::read(fd, &c, 1) != 1) break;
        line += c;
    }
    return FirstLine(line);
}

}  // namespace

bool Have(const std::string& tool) { return !CommandOutput("command -v " + tool + " 2>/dev/null").empty(); }

bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

std::string XClient(const std::string& command, const XDisplay& display) {
    if (display.name.empty()) return CommandOutput(command);
    // The assignment stands before timeout, which hands its environment on to the client. With no
    // name the command inherits DISPLAY and has no time bound.
    return CommandOutput("DISPLAY=" + display.name + " timeout 20 " + command);
}

bool Shows(const Shot& s, const graph::Frame& f, const graph::Colours& colours) {
    if (s.rgb.empty()) return false;
    // The smaller quotient makes the whole frame fit: a shot 2.5 frames wide and 3 high gives
    // scale 2, with a quarter of a frame's width left over on each side.
    const int scale = std::min(s.width / graph::Width, s.height / graph::Height);
    if (scale < 1) return false;
    const int ox = (s.width - graph::Width * scale) / 2;
    const int oy = (s.height - graph::Height * scale) / 2;
    // Reaches the first and last pixel of a block: scale 3 gives step 2 and offsets 0 and 2. At
    // scale 1 the step must still be 1, or the loops would never end.
    const int step = scale > 1 ? scale - 1 : 1;
    for (int y = 0; y < graph::Height; ++y)
        for (int x = 0; x < graph::Width; ++x) {
            const auto& want = colours[f[static_cast<std::size_t>(y) * graph::Width + x]];
            for (int dy = 0; dy < scale; dy += step)
                for (int dx = 0; dx < scale; dx += step) {
                    const pc_colours::Rgb got = s.At(ox + x * scale + dx, oy + y * scale + dy);
                    if (got.r != want.r || got.g != want.g || got.b != want.b) return false;
                }
        }
    return true;
}

Shot ReadPpm(const std::string& ppm) {
    Shot s;
    int maxValue = 0, used = 0;
    // %n stores how many characters were read and is not counted in the result, so a full match
    // returns 3.
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &s.width, &s.height, &maxValue, &used) != 3 || maxValue != 255 ||
        s.width <= 0 || s.height <= 0)
        return {};
    const std::size_t start = static_cast<std::size_t>(used) + 1;  // one blank after the header
    const std::size_t size = static_cast<std::size_t>(s.width) * s.height * 3;
    // Shot::At does no bounds check, so a shot must hold every pixel its size promises. Bytes
    // after the picture are ignored.
    if (ppm.size() < start + size) return {};
    s.rgb = ppm.substr(start, size);
    return s;
}

Shot Screenshot(const std::string& window, const XDisplay& display) {
    return ReadPpm(XClient("import -silent -window " + window + " -depth 8 ppm:- 2>/dev/null", display));
}

Shot RootScreenshot(const XDisplay& display) { return Screenshot("root", display); }

std::string VisibleWindow(pid_t pid, const XDisplay& display) {
    // --all makes a window meet every condition, not just one of them; the pattern '.' needs at
    // least one character, which leaves out windows without a name.
    return FirstLine(
        XClient("xdotool search --all --onlyvisible --pid " + std::to_string(pid) + " --name '.' 2>/dev/null",
                display));
}

std::string WindowNamed(pid_t pid, const std::string& pattern, const XDisplay& display) {
    // The pattern stands in single quotes for the shell, so it must not contain one itself.
    return FirstLine(
        XClient("xdotool search --all --pid " + std::to_string(pid) + " --name '" + pattern + "' 2>/dev/null",
                display));
}

std::string WindowName(const std::string& window, const XDisplay& display) {
    std::string name = XClient("xdotool getwindowname " + window + " 2>/dev/null", display);
    if (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

void PrintTo(const Geometry& g, std::ostream* os) { *os << g.width << "x" << g.height << " at " << g.x << "," << g.y; }

Geometry GeometryOf(const std::string& window, const XDisplay& display) {
    Geometry g;
    const std::string shell = XClient("xdotool getwindowgeometry --shell " + window + " 2>/dev/null", display);
    // Starts at "X=" to pass over the window line printed before it. Without a match the geometry
    // keeps its defaults, place -1,-1 and size 0x0.
    if (const auto at = shell.find("X="); at != std::string::npos)
        std::sscanf(shell.c_str() + at, "X=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &g.x, &g.y, &g.width, &g.height);
    return g;
}

void KeyInto(const std::string& window, const std::string& keys, const XDisplay& display) {
    // --sync waits for the focus to arrive before the keys are sent; otherwise they could reach
    // the window that had it before. The keys are unquoted, so blanks separate them into single
    // arguments.
    XClient("xdotool windowfocus --sync " + window + " key " + keys + " 2>/dev/null", display);
}

OwnXServer StartXServer(int width, int height, const std::string& log) {
    OwnXServer server;
    int out = -1;
    // With -displayfd the server picks a free display number itself and writes it to its standard
    // output, read here through `out`.
    server.pid = Start({"Xvfb", "-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0",
                        std::to_string(width) + "x" + std::to_string(height) + "x24"},
                       {}, &out, log);
    if (server.pid <= 0) return server;
    const std::string number = LineWithin(out, std::chrono::seconds(30));
    ::close(out);
    if (!number.empty()) server.display.name = ":" + number;
    return server;
}

}  // namespace support
