#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "common/grid.h"
#include "common/real.h"
#include "common/sinc.h"
#include "sampling/sampling.h"
#include "common/plain_forms.h"
#include "transform/fft.h"

// Every iteration starts again from the same input, copied in (the copy is
// part of the time measured and small beside the work).

namespace {

void FillRandom(Grid& g, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    for (int i = 0; i < GridMax; ++i)
        for (int j = 0; j < GridMax; ++j) g[i][j] = static_cast<Extended>(dist(gen));
}

void CopyGrid(Grid& to, const Grid& from) {
    for (int i = 0; i < GridMax; ++i)
        for (int j = 0; j < GridMax; ++j) to[i][j] = from[i][j];
}

void BM_FftForward16(benchmark::State& state) {
    Grid source;
    FillRandom(source, 1u);
    RealVector re, im;
    for (auto _ : state) {
        for (int m = 0; m < 16; ++m) {
            re[m] = source[0][m];
            im[m] = source[1][m];
        }
        FftForward(re, im, 16);
        benchmark::DoNotOptimize(re);
        benchmark::DoNotOptimize(im);
    }
}
BENCHMARK(BM_FftForward16);

// The sines and cosines alone that one transform of length 16 evaluates, with
// its angles: the part of FftForward that the Real arithmetic cannot speed up.
void BM_SinesAndCosinesOfLength16(benchmark::State& state) {
    for (auto _ : state) {
        const Real twoPi = TwoPi;
        const Real length = 16;
        const Real step = static_cast<Extended>(twoPi) / static_cast<Extended>(length);
        benchmark::DoNotOptimize(step);
        for (int t = 0; t < 8; ++t) {
            const Real angle = static_cast<Extended>(t) * static_cast<Extended>(step);
            Real s = Sin(static_cast<Extended>(angle));
            Real c = Cos(static_cast<Extended>(angle));
            benchmark::DoNotOptimize(s);
            benchmark::DoNotOptimize(c);
        }
    }
}
BENCHMARK(BM_SinesAndCosinesOfLength16);

void BM_Fft2DForward16x16(benchmark::State& state) {
    Field source;
    FillRandom(source.Re, 2u);
    FillRandom(source.Im, 3u);
    Field f;
    for (auto _ : state) {
        CopyGrid(f.Re, source.Re);
        CopyGrid(f.Im, source.Im);
        Fft2D(f.Re, f.Im, 16, 16, ForwardFlag);
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(BM_Fft2DForward16x16)->Unit(benchmark::kMicrosecond);

// The tabulated form and the plain four-loop form, side by side.
void RunSincReconstruct(benchmark::State& state, void (*reconstruct)(Grid&, std::int16_t)) {
    Grid source;
    FillRandom(source, 4u);
    Grid g;
    for (auto _ : state) {
        CopyGrid(g, source);
        reconstruct(g, 16);
        benchmark::DoNotOptimize(g);
    }
}

void BM_SincReconstruct16(benchmark::State& state) { RunSincReconstruct(state, SincReconstruct); }
BENCHMARK(BM_SincReconstruct16)->Unit(benchmark::kMicrosecond);

// The plain form: four nested loops evaluating Sinc for every term.
void BM_SincReconstructDirect16(benchmark::State& state) {
    plain_forms::Use(true);
    RunSincReconstruct(state, SincReconstruct);
    plain_forms::Use(false);
}
BENCHMARK(BM_SincReconstructDirect16)->Unit(benchmark::kMicrosecond);

}  // namespace
