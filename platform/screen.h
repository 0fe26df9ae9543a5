// The framebuffer behind the graphics library and the devices that show it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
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
// Forgets the detected device and the screen state (tests).
void ResetDetection();

}  // namespace platform::screen
