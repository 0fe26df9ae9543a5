#include <cstdint>
#include <string>

#include "display/layout.h"
#include "text/console.h"
#include "graph/graph.h"
#include "text/process.h"
#include "demos/screen_steps.h"

void OpenGraphics() {
    std::int16_t driver = 0;
    std::int16_t mode = 0;
    DetectGraph(driver, mode);
    InitGraph(driver, mode, "");
    const std::int16_t code = GraphResult();
    if (code != grOk) {
        text::WriteText("Graphics error:  " + GraphErrorMsg(code));
        text::WriteLineEnd();
        text::WriteText("Program aborted...");
        text::WriteLineEnd();
        text::Exit(1);
    }
    // From here until the menu is back, Escape (or closing the window) leads
    // back to the menu. Reads ended already stay ended: a demonstration run
    // again opens the screen anew on its way to the screen on view.
    if (!text::ReadsEnded()) text::EndReads(text::ReadEnd::AtEscape);
    DrawFrames();
}

void DrawFrames() {
    using layout::LeftBox, layout::RightBox;
    Rectangle(LeftBox.left, LeftBox.top, LeftBox.right, LeftBox.bottom);
    Rectangle(RightBox.left, RightBox.top, RightBox.right, RightBox.bottom);
}

void WaitForEnter() {
    // An Escape among the keys thrown away counts: reads end, the way back to
    // the menu.
    while (text::KeyWaiting()) {
        const char key = text::ReadKey();
        if (key == 0) {
            if (text::KeyWaiting()) text::ReadKey();  // the scan code of an extended key
        } else if (key == text::Keyboard::Escape) {
            text::EndReads(text::ReadEnd::Now);
        }
    }
    text::SkipLine();
}
