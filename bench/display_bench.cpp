// The level-map display, and the way from an Enter key in the window to the
// next frame presented there.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>

#include "display/display.h"
#include "text/console.h"
#include "graph/graph.h"
#include "text/keyboard.h"
#include "graph/screen.h"
#include "screens/window.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"

namespace {

namespace screen = graph;

bool OpenScreen() {
    std::int16_t driver, mode;
    DetectGraph(driver, mode);
    InitGraph(driver, mode, "");
    return GraphResult() == grOk;
}

struct Fields {
    Grid re, im, re2, im2;
};

// A phase-object-like field and a spectrum-like one.
void Fill(Fields& f) {
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            f.re[i][j] = std::cos(i * 0.7L) + 2;
            f.im[i][j] = std::sin(j * 0.3L);
            f.re2[i][j] = (i * 16 + j) % 7;
            f.im2[i][j] = 0.5L * i;
        }
}

void BM_ShowMagnitudePair16(benchmark::State& state) {
    support::InstallMemoryScreen();
    if (!OpenScreen()) {
        state.SkipWithError("the memory screen did not open");
        return;
    }
    static Fields f;
    Fill(f);
    for (auto _ : state) {
        ShowMagnitudePair(f.re, f.im, f.re2, f.im2, 16);
        benchmark::ClobberMemory();
    }
    RestoreCrtMode();
    screen::ResetDetection();
}
BENCHMARK(BM_ShowMagnitudePair16)->Unit(benchmark::kMicrosecond);

// Enter typed in the window: the key is read, the next screen drawn, and the
// frame presented when the program waits again.
void BM_EnterToFramePresented(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under an X server");
        return;
    }
    screen::ResetDetection();
    screen::SetProbes({screens::WindowProbe()});
    support::MemoryConsole con(true);
    if (!OpenScreen()) {
        state.SkipWithError("the window cannot be opened");
        return;
    }
    static Fields f;
    Fill(f);
    screen::Present();
    for (auto _ : state) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_RETURN;
        key.key.keysym.scancode = SDL_SCANCODE_RETURN;
        key.key.windowID = 0;
        SDL_PushEvent(&key);
        text::SkipLine();
        ShowMagnitudePair(f.re, f.im, f.re2, f.im2, 16);
        screen::Present();
    }
    RestoreCrtMode();
    screen::ResetDetection();
}
BENCHMARK(BM_EnterToFramePresented)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
