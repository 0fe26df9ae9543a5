// Requests to the X server that the window tests make as another client would.
#pragma once

namespace support {

// Sends a close request to a window as a window manager does.
bool RequestClose(unsigned long window);

// Whether a window manager runs on the display (it then decides window sizes).
bool WindowManagerRuns();

// Counts the top-level windows mapped on the display from its making on (as
// a window manager hears of them), whoever maps them.
class MapWatch {
public:
    MapWatch();
    ~MapWatch();
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;
    bool Watching() const { return display_ != nullptr; }
    // The windows mapped so far: everything the server has done for its
    // clients until now is counted.
    int Maps();

private:
    void* display_ = nullptr;
    int maps_ = 0;
};

}  // namespace support
