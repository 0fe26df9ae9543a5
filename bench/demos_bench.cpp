// Every graphics screen of the program, through the in-memory devices.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "common/plain_forms.h"
#include "demos/sampling_picture.h"
#include "graph/graph.h"
#include "shell/menu.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"
#include "tests/support/typing.h"
#include "text/scan_codes.h"

namespace {

// Options 2 to 5, all 20 screens computed and drawn in process; with the fast
// paths, or with the plain forms they stand for.
template <bool Plain>
void BM_AllGraphics(benchmark::State& state) {
    support::MemoryScreenSession screen;
    plain_forms::Use(Plain);
    screen->keepFrames = false;  // count the presents, copy nothing
    for (auto _ : state) {
        support::MemoryConsole con(true);
        // Options 2, 3, 4 and 5 with all their Enters, then 0.
        for (const auto& option : support::GraphicsOptions) support::TypeOption(con.Keys(), option);
        con.Keys().Batch("0\r");
        const int status = con.Run([&] { MainMenu(text::TheKeyboard(), screen.session); });
        if (status != 0 || screen->presents != 20) state.SkipWithError("the scripted run went wrong");
        screen->presents = 0;
    }
    plain_forms::Use(false);
}
void BM_AllGraphicsOptions(benchmark::State& state) { BM_AllGraphics<false>(state); }
void BM_AllGraphicsOptionsPlainForms(benchmark::State& state) { BM_AllGraphics<true>(state); }
BENCHMARK(BM_AllGraphicsOptions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllGraphicsOptionsPlainForms)->Unit(benchmark::kMicrosecond);

// A key that changes a value, typed at screen `screen` of an option: the time
// from its arrival until the screen, computed anew from the demonstration's
// start with the new value, is shown and the program waits again (what the
// student waits for). Right: 2 periods, or a 4 x 4 block.
void KeyToScreen(benchmark::State& state, char option, int screen) {
    using Clock = std::chrono::steady_clock;
    support::MemoryScreenSession log;
    log->keepFrames = false;
    for (auto _ : state) {
        support::MemoryConsole con(true);
        Clock::time_point typed, shown;
        int presentsBefore = 0;
        con.Keys().Batch(std::string(1, option) + "\r");
        for (int k = 1; k < screen; ++k) con.Keys().Batch("\r");
        con.Keys().Batch("").Extended(text::ScanCode(text::ExtendedKey::Right)).OnArrival([&] {
            presentsBefore = log->presents;
            typed = Clock::now();
        });
        con.Keys().Batch("\r").OnArrival([&] { shown = Clock::now(); });  // the last screen's Enter
        con.Keys().Batch("0\r");
        const int status = con.Run([&] { MainMenu(text::TheKeyboard(), log.session); });
        if (status != 0 || log->presents != presentsBefore + 1) state.SkipWithError("the scripted run went wrong");
        state.SetIterationTime(std::chrono::duration<double>(shown - typed).count());
        log->presents = 0;
    }
}
// The slowest screens to come back: option 5's last, after both passes, and
// options 2 and 3's last, after the sinc interpolation.
void BM_ValueKeyOption5Screen8(benchmark::State& state) { KeyToScreen(state, '5', 8); }
void BM_ValueKeyOption2Screen4(benchmark::State& state) { KeyToScreen(state, '2', 4); }
void BM_ValueKeyOption3Screen4(benchmark::State& state) { KeyToScreen(state, '3', 4); }
BENCHMARK(BM_ValueKeyOption5Screen8)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ValueKeyOption2Screen4)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ValueKeyOption3Screen4)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Option 1's picture for 200 samples and 200 points, drawn on the open
// memory screen from the lists option 1 computed (target: under 2 ms).
void BM_SamplingPicture200(benchmark::State& state) {
    support::MemoryScreenSession screen;
    std::int16_t driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    if (GraphResult() != grOk) {
        state.SkipWithError("the memory screen did not open");
        return;
    }
    const SamplingLists lists = ComputeSamplingLists(200, 200);
    for (auto _ : state) benchmark::DoNotOptimize(DrawSamplingPicture(lists));
}
BENCHMARK(BM_SamplingPicture200)->Unit(benchmark::kMicrosecond);

// Option 1's lab drawn at 200 samples and 200 points away from its first
// values: the smaller plot and the samples' spectrum of 101 bars, with the
// marks (target: under 2 ms with the lab computed, BM_SamplingLab200Periodic).
// Undersampled: 12 samples of 20 periods, the alias's curve too.
void LabPicture(benchmark::State& state, const LabValues& values) {
    support::MemoryScreenSession screen;
    std::int16_t driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    if (GraphResult() != grOk) {
        state.SkipWithError("the memory screen did not open");
        return;
    }
    const Lab lab = ComputeLab(values);
    for (auto _ : state) benchmark::DoNotOptimize(DrawSamplingPicture(lab));
}
void BM_SamplingLabPicture200(benchmark::State& state) { LabPicture(state, {200, 200, 20, 7, LabRebuild::Periodic}); }
void BM_SamplingLabPictureAliased(benchmark::State& state) { LabPicture(state, {12, 192, 20, 3, LabRebuild::Sum}); }
BENCHMARK(BM_SamplingLabPicture200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SamplingLabPictureAliased)->Unit(benchmark::kMicrosecond);

}  // namespace
