// Requests to the X server that the window tests make as another client would.
#pragma once

#include <vector>

namespace support {

// Sends a close request to a window as a window manager does.
bool RequestClose(unsigned long window);

// Sends a key's press and release to a window by XSendEvent alone, as a
// program does that types into another's window: events the X server only
// passes on (its own keyboard's state stays as it was). The key by its X
// keysym's name ("Escape", "Right", "s"); false where it has no key code.
bool SendKey(unsigned long window, const char* keysym);

// Whether the X server has the key down now (by its keysym's name).
bool KeyDown(const char* keysym);

// The key presses the X server makes in a window (its keyboard's, repeats
// included; not those other clients send) from the watch's making on, seen
// as the window's own client sees them.
class KeyPressWatch {
public:
    explicit KeyPressWatch(unsigned long window);
    ~KeyPressWatch();
    KeyPressWatch(const KeyPressWatch&) = delete;
    KeyPressWatch& operator=(const KeyPressWatch&) = delete;
    bool Watching() const { return display_ != nullptr; }
    // Whether the server has pressed the key in the window by now.
    bool Pressed(const char* keysym);

private:
    void* display_ = nullptr;
    std::vector<unsigned> pressed_;  // key codes
};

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
