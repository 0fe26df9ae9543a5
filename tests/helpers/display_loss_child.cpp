// Opens the graphics window, says "open" and waits for keys until a break; the
// window test ends its X server meanwhile. Writes "clean-ups ran" when the
// process clean-ups run.
#include <unistd.h>

#include <cstdio>

#include "graph/graph.h"
#include "graph/screen.h"
#include "screens/window.h"
#include "text/keyboard.h"
#include "text/process.h"

int main() {
    const auto said = text::AddCleanup([](bool) {
        const char text[] = "clean-ups ran\n";
        (void)!::write(1, text, sizeof text - 1);
    });
    graph::SetProbes({screens::WindowProbe()});
    std::int16_t driver, mode;
    DetectGraph(driver, mode);
    InitGraph(driver, mode, "");
    if (GraphResult() != grOk) return 2;
    std::fputs("open\n", stdout);
    std::fflush(stdout);
    auto& keyboard = text::TheKeyboard();
    while (!keyboard.BreakRequested()) {
        if (keyboard.WaitForKey() != text::Keyboard::Wait::Ok) return 3;
        keyboard.Clear();
    }
    return 0;
}
