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

// Shows the framebuffer on the open device now (the keyboard wait does this
// each time the program blocks for a key); nothing when the screen is closed.
void Present();

// The vertical texts on the screen now (the legend's labels): top-left corner
// and text, read bottom to top. A bar over a text's corner removes it; a text
// written again at the same corner replaces it.
struct VerticalText {
    int x, y;
    std::string text;
};
const std::vector<VerticalText>& VerticalTexts();

// Shows frames somewhere: a window, a terminal, a test's memory.
class Device {
public:
    virtual ~Device() = default;
    // Makes the screen visible; false when it cannot be shown.
    virtual bool Open() = 0;
    // Shows the frame; called each time the program waits for a key.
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
