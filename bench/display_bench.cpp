// The level-map display, and the way from an Enter key in the window to the
// next frame presented there.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>

#include "common/plain_forms.h"
#include "display/display.h"
#include "text/console.h"
#include "graph/graph.h"
#include "text/keyboard.h"
#include "graph/readout.h"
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

// One display of a 16 x 16 pair: the magnitudes of two fields with no zero
// and no repeated element (each takes its square root), or two real grids;
// with the fast paths, and with the plain forms they stand for.
template <bool Magnitudes, bool Plain>
void BM_ShowPair16(benchmark::State& state) {
    const support::MemoryScreenSession memory;
    if (!OpenScreen()) {
        state.SkipWithError("the memory screen did not open");
        return;
    }
    plain_forms::Use(Plain);
    static Fields f;
    Fill(f);
    for (auto _ : state) {
        if (Magnitudes) ShowMagnitudePair(f.re, f.im, f.re2, f.im2, 16);
        else ShowRealPair(f.re, f.re2, 16);
        benchmark::ClobberMemory();
    }
    plain_forms::Use(false);
    RestoreCrtMode();
}
void BM_ShowMagnitudePair16(benchmark::State& state) { BM_ShowPair16<true, false>(state); }
void BM_ShowMagnitudePair16PlainForms(benchmark::State& state) { BM_ShowPair16<true, true>(state); }
void BM_ShowRealPair16(benchmark::State& state) { BM_ShowPair16<false, false>(state); }
void BM_ShowRealPair16PlainForms(benchmark::State& state) { BM_ShowPair16<false, true>(state); }
BENCHMARK(BM_ShowMagnitudePair16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowMagnitudePair16PlainForms)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowRealPair16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowRealPair16PlainForms)->Unit(benchmark::kMicrosecond);

// Enter typed in the window: the key is read, the next screen drawn, and the
// frame presented when the program waits again.
void BM_EnterToFramePresented(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under an X server");
        return;
    }
    screen::Session window(text::TheKeyboard(), {screens::WindowProbe()});
    screen::Canvas canvas;
    const screen::DrawingOn drawing(window, canvas);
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
}
BENCHMARK(BM_EnterToFramePresented)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

// The readout of a screen: handed on with the frame (a copy), and a pointer
// move to a new text (target: under 100 microseconds).
namespace {

const graph::Readout& ScreenReadout() {
    static const graph::Readout readout = [] {
        support::MemoryScreenSession log;
        std::int16_t driver = Detect, mode = 0;
        InitGraph(driver, mode, "");
        Grid left{}, right{};
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j) {
                left[i][j] = Extended(i * 16 + j) / 7;
                right[i][j] = Extended(j - i) * 3;
            }
        ShowRealPair(left, right, 16);
        const graph::Readout kept = graph::CurrentReadout();
        RestoreCrtMode();
        return kept;
    }();
    return readout;
}

void BM_ReadoutCopied(benchmark::State& state) {
    const graph::Readout& from = ScreenReadout();
    graph::Readout to = graph::NoReadout();
    for (auto _ : state) {
        to = from;
        benchmark::DoNotOptimize(to);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReadoutCopied);

void BM_ReadoutPointerMoveToANewText(benchmark::State& state) {
    const graph::Readout& readout = ScreenReadout();
    int k = 0;
    for (auto _ : state) {
        // A cell of each image in turn, then a swatch.
        const int x = k % 3 == 0 ? 1 + (k * 7) % 256 : k % 3 == 1 ? 383 + (k * 5) % 256 : (k * 13) % 640;
        const int y = k % 3 == 2 ? 305 : 1 + (k * 11) % 256;
        std::string text = graph::ReadoutAt(readout, x, y);
        benchmark::DoNotOptimize(text);
        ++k;
    }
}
BENCHMARK(BM_ReadoutPointerMoveToANewText);

}  // namespace
