#include <cstdint>

#include "demos/demos.h"
#include "demos/workspace.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/process.h"
#include "shell/menu.h"
#include "shell/shell.h"

// The first character of the line typed at the menu prompt.
char Option;

namespace {
constexpr char Bell = 7;
constexpr int BlackAndWhite80 = 2;
}  // namespace

void MainMenu() {
    console::Prepare();
    for (;;) {
        console::SetTextBackground(0);
        console::ClearScreen();
        console::WriteText("0.  Quit");
        console::WriteLineEnd();
        console::WriteText("1.  Sampling Theorem");
        console::WriteLineEnd();
        console::WriteText("2.  2-D Sampling Theorem Demo 1");
        console::WriteLineEnd();
        console::WriteText("3.  2-D Sampling Theorem Demo 2");
        console::WriteLineEnd();
        console::WriteText("4.  Phase Contrast");
        console::WriteLineEnd();
        console::WriteText("5.  Amplitude Filter");
        console::WriteLineEnd();
        console::WriteLineEnd();
        console::WriteText("Option:  ");

        Option = console::ReadChar();
        console::SkipLine();

        if (Option == '0') platform::Exit(0);
        if (Option == '1') {
            SamplingTheorem1D();
        } else {
            OpenGraphics();
            GridSize = 16;
        }
        switch (Option) {
            case '2':
                SamplingDemo2D1();
                break;
            case '3':
                SamplingDemo2D2();
                break;
            case '4':
                PhaseContrast();
                break;
            case '5':
                AmplitudeFilter();
                break;
            default:
                console::WriteChar(Bell);
                break;
        }
        RestoreCrtMode();
        console::SetTextMode(BlackAndWhite80);
    }
}
