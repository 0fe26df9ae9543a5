// The integer 80-bit sine and cosine against the C library's sinl and cosl, on
// 1024 arguments spread over [0, 2 pi] or [0, 700] (the program's largest
// arguments are near 700). The time is per call.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "common/extended_sine.h"
#include "common/real.h"
#include "common/sinc.h"

namespace {

// Splits the value by its x87 memory layout: eight bytes of significand, then two of sign and
// exponent, with any padding after them ignored. 1.0 gives 0x8000000000000000 and 0x3FFF.
X87Bits Bits(Extended v) {
    X87Bits b;
    unsigned char raw[sizeof(Extended)];
    std::memcpy(raw, &v, sizeof raw);
    std::memcpy(&b.significand, raw, 8);
    std::memcpy(&b.signExponent, raw + 8, 2);
    return b;
}

// The fixed seed gives every function the same arguments. Shifting by 11 leaves 53 random bits,
// and scaling by 2^-53 puts them in [0, 1), so `high` itself is not reached.
std::vector<Extended> Arguments(Extended high) {
    std::mt19937_64 gen(5u);
    std::vector<Extended> v;
    for (int i = 0; i < 1024; ++i) v.push_back(high * static_cast<Extended>(gen() >> 11) * 0x1p-53L);
    return v;
}

template <typename F>
void RunOnBits(benchmark::State& state, Extended high, F f) {
    // Converted before the timed loop, so the cost of splitting the values is not measured.
    std::vector<X87Bits> args;
    for (Extended x : Arguments(high)) args.push_back(Bits(x));
    for (auto _ : state)
        for (const X87Bits& x : args) benchmark::DoNotOptimize(f(x));
    // One iteration makes 1024 calls, so the item rate counts calls rather than passes.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * args.size()));
}

template <typename F>
void RunOnExtended(benchmark::State& state, Extended high, F f) {
    const std::vector<Extended> args = Arguments(high);
    for (auto _ : state)
        for (Extended x : args) benchmark::DoNotOptimize(f(x));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * args.size()));
}

// Any argument other than 0 selects the wide range.
Extended RangeOf(const benchmark::State& state) { return state.range(0) == 0 ? TwoPi : 700.0L; }

void BM_SineBits(benchmark::State& state) { RunOnBits(state, RangeOf(state), SineBits); }
void BM_CosineBits(benchmark::State& state) { RunOnBits(state, RangeOf(state), CosineBits); }
void BM_SineCosineBits(benchmark::State& state) { RunOnBits(state, RangeOf(state), SineCosineBits); }
// std::sin is overloaded and cannot be passed by name alone; the lambda's parameter type picks the
// extended version.
void BM_LibcSinl(benchmark::State& state) {
    RunOnExtended(state, RangeOf(state), [](Extended x) { return std::sin(x); });
}
void BM_LibcCosl(benchmark::State& state) {
    RunOnExtended(state, RangeOf(state), [](Extended x) { return std::cos(x); });
}

// Argument 0: [0, 2 pi]; 1: [0, 700].
BENCHMARK(BM_SineBits)->Arg(0)->Arg(1);
BENCHMARK(BM_CosineBits)->Arg(0)->Arg(1);
BENCHMARK(BM_SineCosineBits)->Arg(0)->Arg(1);
BENCHMARK(BM_LibcSinl)->Arg(0)->Arg(1);
BENCHMARK(BM_LibcCosl)->Arg(0)->Arg(1);

}  // namespace
