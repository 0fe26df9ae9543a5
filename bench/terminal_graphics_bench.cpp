#include <benchmark/benchmark.h>

#include <string>

#include "screens/kitty.h"
#include "screens/sixel.h"
#include "screens/text_cells.h"
#include "tests/support/sample_screens.h"

namespace {

namespace tg = screens;

// The level-map display's screen: two maps, the swatches and the value labels.
const support::SampleScreen& Screen() {
    static const support::SampleScreen screen = support::TypicalScreen();
    return screen;
}

template <typename Encode>
void Run(benchmark::State& state, Encode encode) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string out = encode();
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_Sixel(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    Run(state, [&] { return tg::EncodeSixel(*Screen().frame, scale); });
}
BENCHMARK(BM_Sixel)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_Kitty(benchmark::State& state) {
    Run(state, [] { return tg::EncodeKitty(*Screen().frame, 80, 0); });
}
BENCHMARK(BM_Kitty)->Unit(benchmark::kMicrosecond);

// At a whole scale, one image pixel per screen pixel (twice: a terminal of
// 1400 x 1000 pixels; four times: a 4K screen).
void BM_KittyScaled(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    Run(state, [&] { return tg::EncodeKitty(*Screen().frame, 0, 0, scale); });
}
BENCHMARK(BM_KittyScaled)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// Terminal size in cells and whether the colours are 24-bit.
void BM_TextCells(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
    const bool trueColour = state.range(2) != 0;
    Run(state, [&] {
        return tg::EncodeTextCells(*Screen().frame, columns, rows, trueColour, Screen().texts, Screen().lines);
    });
}
BENCHMARK(BM_TextCells)
    ->ArgNames({"cols", "rows", "24bit"})
    ->Args({80, 44, 1})
    ->Args({80, 44, 0})
    ->Args({200, 60, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
