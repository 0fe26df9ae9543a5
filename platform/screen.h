// The framebuffer behind the graphics library and the devices that show it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::screen {

constexpr int Width = 640;
constexpr int Height = 480;

// One palette index (0..15) per pixel, row after row.
using Frame = std::array<std::uint8_t, Width * Height>;

struct Rgb {
    std::uint8_t r, g, b;
};
// The standard 16-colour palette.
extern const std::array<Rgb, 16> Palette;

// The framebuffer as drawn so far.
const Frame& Current();

// Shows the framebuffer on the open device when anything has been drawn since
// it was last shown (the keyboard wait calls this each time the program blocks
// for a key); nothing when the screen is closed. A device that must show its
// picture again (exposed, resized) does so from the frame it was given.
void Present();

// The texts on the screen now (the legend's labels), as drawn: top-left
// corner, direction, size (each glyph dot size x size pixels), colour and
// characters. Vertical text reads bottom to top, its first character at the
// bottom. A bar over a text's corner removes it; a
// text written again at the same corner replaces it.
struct Text {
    int x, y;
    bool vertical;
    int size;
    std::uint8_t colour;
    std::string text;
};
const std::vector<Text>& Texts();

// The lines on the screen now: strokes one pixel wide (the outlines, and bars
// of one pixel's width or height), ends included, x1 <= x2 and y1 <= y2. A
// device that shows the screen smaller keeps them visible. A later bar that
// covers a line whole removes it.
struct Line {
    int x1, y1, x2, y2;
    bool operator==(const Line&) const = default;
};
const std::vector<Line>& Lines();

// Shows frames somewhere: a window, a terminal, a test's memory.
class Device {
public:
    virtual ~Device() = default;
    // Makes the screen visible; false when it cannot be shown.
    virtual bool Open() = 0;
    // Shows the frame; called when the program waits for a key after drawing.
    virtual void Present(const Frame& frame) = 0;
    // Hides the screen again (the text console is back).
    virtual void Close() = 0;
};

// The detection tries these in order, once per run, and keeps the first device
// that a probe returns. By default: the window.
using Probe = std::function<std::unique_ptr<Device>()>;
void SetProbes(std::vector<Probe> probes);
// The window on the desktop: a device when a display can be reached.
Probe WindowProbe();
// The terminal itself, where standard input and output are a terminal: an
// image in the kitty graphics protocol or in sixel, or coloured text cells.
Probe TerminalProbe();
// Forgets the detected device and the screen state (tests).
void ResetDetection();

}  // namespace platform::screen
