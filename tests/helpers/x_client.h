// Requests to the X server that the window tests make as another client would.
#pragma once

namespace support {

// Sends a close request to a window as a window manager does.
bool RequestClose(unsigned long window);

// Whether a window manager runs on the display (it then decides window sizes).
bool WindowManagerRuns();

}  // namespace support
