/*
 * Opens graphics and draws two frames, ending the process on failure, and waits for Enter.
 */
#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/graph.h"
#include "platform/process.h"
#include "shell/shell.h"

void OpenGraphics() {
    std::int16_t driver = 0;
    std::int16_t mode = 0;
    DetectGraph(driver, mode);
    InitGraph(driver, mode, "");
    const std::int16_t code = GraphResult();
    if (code != grOk) {
        console::WriteText("Graphics error:  " + GraphErrorMsg(code));
        console::WriteLineEnd();
        console::WriteText("Program aborted...");
        console::WriteLineEnd();
        platform::Exit(1);
    }
    DrawFrames();
}

// Edges included, columns 0 to 257 leave 256 inside, as do 382 to 639.
void DrawFrames() {
    Rectangle(0, 0, 257, 257);
    Rectangle(382, 0, 639, 257);
}

// Keys typed ahead are dropped, or an early Enter would end the wait.
void WaitForEnter() {
    while (console::KeyWaiting()) console::ReadKey();
    console::SkipLine();
}
