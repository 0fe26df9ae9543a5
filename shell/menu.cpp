#include <cstdint>
#include <optional>

#include "demos/demos.h"
#include "demos/lesson.h"
#include "text/console.h"
#include "text/keyboard.h"
#include "graph/canvas.h"
#include "graph/graph.h"
#include "graph/session.h"
#include "text/process.h"
#include "shell/menu.h"
#include "demos/screen_steps.h"

// The first character of the line typed at the menu prompt.
char Option;

namespace {
constexpr char Bell = 7;
constexpr int BlackAndWhite80 = 2;
}  // namespace

void MainMenu(text::Keyboard& keyboard, graph::Session& screen) {
    text::Prepare();
    // The graphics demonstrations' workspace, canvas and values, for the whole
    // run; and what option 1 draws its picture on, made when first chosen.
    Lesson lesson(keyboard, screen);
    std::optional<graph::Canvas> picture;
    for (;;) {
        text::SetTextBackground(0);
        text::ClearScreen();
        text::WriteText("0.  Quit");
        text::WriteLineEnd();
        text::WriteText("1.  Sampling Theorem");
        text::WriteLineEnd();
        text::WriteText("2.  2-D Sampling Theorem Demo 1");
        text::WriteLineEnd();
        text::WriteText("3.  2-D Sampling Theorem Demo 2");
        text::WriteLineEnd();
        text::WriteText("4.  Phase Contrast");
        text::WriteLineEnd();
        text::WriteText("5.  Amplitude Filter");
        text::WriteLineEnd();
        text::WriteLineEnd();
        text::WriteText("Option:  ");

        Option = text::ReadChar();
        text::SkipLine();
        if (Option == '0') text::Exit(0);
        // The option draws on its canvas, shown on the run's screen.
        if (Option == '1' && !picture) picture.emplace();
        const graph::DrawingOn drawing(screen, Option == '1' ? *picture : lesson.Canvas());
        if (Option == '1') {
            text::EndReads(text::ReadEnd::AtEscape);  // Esc at its prompts leads back here, as on a graphics screen
            SamplingTheorem1D(keyboard);
        } else {
            OpenGraphics();
            lesson.GridSize = 16;
        }
        switch (Option) {
            case '2': lesson.Run(Demonstration::SamplingDemo1, SamplingDemo2D1); break;
            case '3': lesson.Run(Demonstration::SamplingDemo2, SamplingDemo2D2); break;
            case '4': lesson.Run(Demonstration::PhaseContrast, PhaseContrast); break;
            case '5': lesson.Run(Demonstration::AmplitudeFilter, AmplitudeFilter); break;
            default: text::WriteChar(Bell); break;
        }
        text::EndReads(text::ReadEnd::AtLineEnd);  // the demonstration is over, however it ended
        RestoreCrtMode();
        text::SetTextMode(BlackAndWhite80);
    }
}
