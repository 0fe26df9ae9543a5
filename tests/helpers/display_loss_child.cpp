// Opens the graphics window, says "open" and waits for keys until a break; the
// window test ends its X server meanwhile. Writes "clean-ups ran" when the
// process clean-ups run.
#include <unistd.h>

#include <cstdio>

#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/process.h"

int main() {
    platform::AddCleanup([](bool) {
        const char text[] = "clean-ups ran\n";
        (void)!::write(1, text, sizeof text - 1);
    });
    std::int16_t driver, mode;
    DetectGraph(driver, mode);
    InitGraph(driver, mode, "");
    if (GraphResult() != grOk) return 2;
    std::fputs("open\n", stdout);
    std::fflush(stdout);
    auto& keyboard = platform::TheKeyboard();
    while (!keyboard.BreakRequested()) {
        if (keyboard.WaitForKey() != platform::Keyboard::Wait::Ok) return 3;
        keyboard.Clear();
    }
    return 0;
}
