// Option 1's lab: what a value key costs before anything is drawn.
#include <benchmark/benchmark.h>

#include "demos/sampling_lab.h"

namespace {

// 200 samples and 200 points: the three lists, the spectrum and the largest
// error (target: well under 1 ms, the picture's share of a value key's 2 ms
// being left to drawing). Sum: option 1's first values; periodic: 20 periods.
void BM_SamplingLab200Sum(benchmark::State& state) {
    const LabValues values = FirstLabValues(200, 200);
    for (auto _ : state) benchmark::DoNotOptimize(ComputeLab(values));
}
void BM_SamplingLab200Periodic(benchmark::State& state) {
    const LabValues values{200, 200, 20, 7, LabRebuild::Periodic};
    for (auto _ : state) benchmark::DoNotOptimize(ComputeLab(values));
}
BENCHMARK(BM_SamplingLab200Sum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SamplingLab200Periodic)->Unit(benchmark::kMicrosecond);

// One window for the sound at 200 places (x = k / 200): the signal, the
// samples held, the rebuild in effect and the alias's curve, for 200 samples.
void Window(benchmark::State& state, LabRebuild kind) {
    const Lab lab = ComputeLab({200, 200, 20, 7, kind});
    for (auto _ : state) {
        Extended sum = 0;
        for (int k = 0; k < 200; ++k) {
            const Extended x = Extended(k) / 200;
            sum = sum + SignalAt(lab.values, x) + HeldAt(lab, x) + RebuiltAt(lab, x) + AliasAt(lab, x);
        }
        benchmark::DoNotOptimize(sum);
    }
}
void BM_SamplingLabWindowSum(benchmark::State& state) { Window(state, LabRebuild::Sum); }
void BM_SamplingLabWindowPeriodic(benchmark::State& state) { Window(state, LabRebuild::Periodic); }
BENCHMARK(BM_SamplingLabWindowSum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SamplingLabWindowPeriodic)->Unit(benchmark::kMicrosecond);

}  // namespace
