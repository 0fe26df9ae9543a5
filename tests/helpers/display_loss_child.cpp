// Opens the graphics window, says "open" and waits for keys until a break; the
// window test ends its X server meanwhile. Writes "clean-ups ran" when the
// process clean-ups run.
#include <unistd.h>

#include <cstdio>

#include "graph/graph.h"
#include "graph/canvas.h"
#include "graph/screen.h"
#include "graph/session.h"
#include "screens/window.h"
#include "text/keyboard.h"
#include "text/process.h"

int main() {
    const auto said = text::AddCleanup([](bool) {
        const char text[] = "clean-ups ran\n";
        (void)!::write(1, text, sizeof text - 1);
    });
    auto& keyboard = text::TheKeyboard();
    // On this stack, as the program keeps its session: the window ends the
    // process through exit() when the display goes.
    graph::Session screen(keyboard, {screens::WindowProbe()});
    graph::Canvas canvas;
    const graph::DrawingOn drawing(screen, canvas);
    std::int16_t driver, mode;
    DetectGraph(driver, mode);
    InitGraph(driver, mode, "");
    if (GraphResult() != grOk) return 2;
    std::fputs("open\n", stdout);
    std::fflush(stdout);
    while (!keyboard.BreakRequested()) {
        if (keyboard.WaitForKey() != text::Keyboard::Wait::Ok) return 3;
        keyboard.Clear();
    }
    return 0;
}
