// The X desktop as the tests see it, through the tools a user would have: a
// program's windows found by the process that owns them, their names and
// places, screenshots of a window or of the whole screen (ImageMagick's PPM),
// keys typed into a window (xdotool), an X server of a test's own, and whether
// a tool is installed at all.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "common/pc_colours.h"
#include "graph/screen.h"

namespace support {

// Whether a program of that name is on PATH.
bool Have(const std::string& tool);

// Whether DISPLAY names a display.
bool HaveDisplay();

// Where an X client goes: the display DISPLAY names (no name), or an X server
// of the test's own by its display name (":5"), each client there bounded to
// 20 s.
struct XDisplay {
    std::string name;
};

// Runs an X client's command line on the display; what it wrote on its
// standard output.
std::string XClient(const std::string& command, const XDisplay& display = {});

// Pixels as RGB rows, 3 bytes a pixel; no pixels where there was no picture.
struct Shot {
    int width = 0, height = 0;
    std::string rgb;
    pc_colours::Rgb At(int x, int y) const {
        const std::size_t k = (static_cast<std::size_t>(y) * width + x) * 3;
        return {static_cast<std::uint8_t>(rgb[k]), static_cast<std::uint8_t>(rgb[k + 1]),
                static_cast<std::uint8_t>(rgb[k + 2])};
    }
};

// Whether the shot shows the frame at a whole scale, centred, in the colours
// (its corner pixels of every frame pixel; nothing where the shot is empty or
// smaller than the frame).
bool Shows(const Shot& s, const graph::Frame& f, const graph::Colours& colours = graph::Palette);

// A binary PPM of 8 bits a channel, as `import ... ppm:-` writes it; an empty
// shot for anything else, or one cut short.
Shot ReadPpm(const std::string& ppm);

// A window's contents as the X server has them, and the whole screen's (the
// root window's).
Shot Screenshot(const std::string& window, const XDisplay& display = {});
Shot RootScreenshot(const XDisplay& display = {});

// The first window of the process that is mapped and has a name; empty while
// there is none. Found by the process that owns it, no other window can stand
// in for it.
std::string VisibleWindow(pid_t pid, const XDisplay& display = {});
// The first window of the process whose name matches the pattern (xdotool's
// regular expression), mapped or not; empty while there is none.
std::string WindowNamed(pid_t pid, const std::string& pattern, const XDisplay& display = {});

// The window's name (its title); empty for a window that is not there.
std::string WindowName(const std::string& window, const XDisplay& display = {});

// A window's place and size on the screen, as the X server has them.
struct Geometry {
    int x = -1, y = -1, width = 0, height = 0;
    bool operator==(const Geometry&) const = default;
};
void PrintTo(const Geometry& g, std::ostream* os);
Geometry GeometryOf(const std::string& window, const XDisplay& display = {});

// Gives the window the keyboard and types the keys into it, as from the
// keyboard: xdotool's key names, separated by blanks ("Return", "4 Return",
// "shift+Tab").
void KeyInto(const std::string& window, const std::string& keys, const XDisplay& display = {});

// An X server of the test's own (Xvfb), of the size given, 24 bits deep,
// keeping its state between clients; its errors in the file `log`. `display`
// is empty where it did not start in 30 s (then `pid`, where positive, is
// still to be ended).
struct OwnXServer {
    pid_t pid = -1;
    XDisplay display;
};
OwnXServer StartXServer(int width, int height, const std::string& log);

}  // namespace support
