// The costs of the graphics layer: opening the screen again, drawing a level
// map and showing a frame in the window. The window benchmarks need a display
// (run under xvfb-run -a).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "graph/graph.h"
#include "text/keyboard.h"
#include "graph/canvas.h"
#include "graph/screen.h"
#include "graph/session.h"
#include "screens/window.h"
#include "tests/support/memory_screen.h"

namespace screen = graph;

namespace {

bool OpenScreen() {
    std::int16_t driver, mode;
    DetectGraph(driver, mode);
    InitGraph(driver, mode, "");
    return GraphResult() == grOk;
}

// A screen session on the window, with a canvas bound for the drawing.
struct WindowScreen {
    screen::Session session{text::TheKeyboard(), {screens::WindowProbe()}};
    screen::Canvas canvas;
    screen::DrawingOn drawing{session, canvas};
};

// Opens the window (of the session bound) once; the benchmarks after the
// first find it made.
bool OpenWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under xvfb-run -a");
        return false;
    }
    if (!OpenScreen()) {
        state.SkipWithError("the window cannot be opened");
        return false;
    }
    return true;
}

void CloseScreen() {
    RestoreCrtMode();
    text::TheKeyboard().Reset();
}

// The shell opens the screen again while it is open (options 2 and 3).
void BM_InitGraphWhileTheWindowIsOpen(benchmark::State& state) {
    const WindowScreen window;
    if (!OpenWindow(state)) return;
    for (auto _ : state) {
        std::int16_t driver = VgaDriver, mode = VgaHiMode;
        InitGraph(driver, mode, "");
        benchmark::DoNotOptimize(GraphResult());
    }
    CloseScreen();
}
BENCHMARK(BM_InitGraphWhileTheWindowIsOpen)->Unit(benchmark::kMicrosecond);

// Into graphics again after the return to text: the window is shown again.
void BM_InitGraphAfterRestoreCrtMode(benchmark::State& state) {
    const WindowScreen window;
    if (!OpenWindow(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        RestoreCrtMode();
        state.ResumeTiming();
        std::int16_t driver = VgaDriver, mode = VgaHiMode;
        InitGraph(driver, mode, "");
        benchmark::DoNotOptimize(GraphResult());
    }
    CloseScreen();
}
BENCHMARK(BM_InitGraphAfterRestoreCrtMode)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The return to text: the window is hidden.
void BM_RestoreCrtMode(benchmark::State& state) {
    const WindowScreen window;
    if (!OpenWindow(state)) return;
    for (auto _ : state) {
        RestoreCrtMode();
        state.PauseTiming();
        std::int16_t driver = VgaDriver, mode = VgaHiMode;
        InitGraph(driver, mode, "");
        state.ResumeTiming();
    }
    CloseScreen();
}
BENCHMARK(BM_RestoreCrtMode)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The cells of one 16 x 16 level map: 256 bars of 16 x 16, each with its fill.
void BM_LevelMapBars(benchmark::State& state) {
    support::MemoryScreenSession log;
    if (!OpenScreen()) {
        state.SkipWithError("the memory screen did not open");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j) {
                SetFillStyle(SolidFill, static_cast<std::int16_t>((i + j) & 15));
                Bar(static_cast<std::int16_t>(i * 16 + 1), static_cast<std::int16_t>(j * 16 + 1),
                    static_cast<std::int16_t>((i + 1) * 16), static_cast<std::int16_t>((j + 1) * 16));
            }
        benchmark::DoNotOptimize(screen::Current().data());
        benchmark::ClobberMemory();
    }
    CloseScreen();
}
BENCHMARK(BM_LevelMapBars)->Unit(benchmark::kMicrosecond);

// One frame converted to colours and shown in the window.
void BM_PresentToTheWindow(benchmark::State& state) {
    const WindowScreen window;
    if (!OpenWindow(state)) return;
    for (int c = 0; c < 16; ++c) {
        SetFillStyle(SolidFill, static_cast<std::int16_t>(c));
        Bar(static_cast<std::int16_t>(40 * c), 0, static_cast<std::int16_t>(40 * c + 39), 349);
    }
    for (auto _ : state) screen::Present();
    CloseScreen();
}
BENCHMARK(BM_PresentToTheWindow)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
