#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "common/real.h"
#include "common/real_bits.h"
#include "common/soft_extended.h"
#include "common/x87_native.h"

// Each operation of SoftExtended beside the same on the native long double
// (the x87 unit). Throughput: 65,536 independent operations per iteration on
// operands of the program's range (more than a branch predictor learns by
// heart); chains: each result feeds the next operation, so the figure is the
// latency. "per_op" is the time of one operation.

namespace {

constexpr int Count = 65536;
constexpr int Terms = 65536;

// |x| from 2^-20 to 2^20 with random signs, every significand bit random.
X87Bits ProgramValue(std::mt19937_64& gen, bool positive = false) {
    const int power = static_cast<int>(gen() % 41) - 20;
    const std::uint16_t sign = positive || (gen() & 1) == 0 ? 0 : 0x8000;
    return {gen() | (std::uint64_t{1} << 63), static_cast<std::uint16_t>((16383 + power) | sign)};
}

// Factors in [0.5, 2), so that a chain of products neither overflows nor underflows.
X87Bits FactorNearOne(std::mt19937_64& gen) {
    return {gen() | (std::uint64_t{1} << 63), static_cast<std::uint16_t>(16382 + (gen() & 1))};
}

template <class T>
T From(X87Bits b);
template <>
SoftExtended From<SoftExtended>(X87Bits b) {
    return SoftExtended(b);
}
template <>
long double From<long double>(X87Bits b) {
    return NativeFromBits(b);
}

template <class T>
std::vector<T> Values(unsigned seed, int n, X87Bits (*make)(std::mt19937_64&)) {
    std::mt19937_64 gen(seed);
    std::vector<T> v;
    v.reserve(n);
    for (int k = 0; k < n; ++k) v.push_back(From<T>(make(gen)));
    return v;
}

X87Bits AnySign(std::mt19937_64& gen) { return ProgramValue(gen); }
X87Bits Positive(std::mt19937_64& gen) { return ProgramValue(gen, true); }

void PerOperation(benchmark::State& state, int perIteration) {
    state.counters["per_op"] =
        benchmark::Counter(perIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <class T, class Op>
void Throughput(benchmark::State& state, Op op, X87Bits (*second)(std::mt19937_64&) = AnySign) {
    const std::vector<T> a = Values<T>(1, Count, AnySign);
    const std::vector<T> b = Values<T>(2, Count, second);
    std::vector<T> out(Count);
    for (auto _ : state) {
        for (int k = 0; k < Count; ++k) out[k] = op(a[k], b[k]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    PerOperation(state, Count);
}

template <class T>
void BM_Add(benchmark::State& state) {
    Throughput<T>(state, [](T x, T y) { return x + y; });
}
template <class T>
void BM_Sub(benchmark::State& state) {
    Throughput<T>(state, [](T x, T y) { return x - y; });
}
template <class T>
void BM_Mul(benchmark::State& state) {
    Throughput<T>(state, [](T x, T y) { return x * y; });
}
template <class T>
void BM_Div(benchmark::State& state) {
    Throughput<T>(state, [](T x, T y) { return x / y; });
}

SoftExtended SquareRoot(SoftExtended x) { return Sqrt(x); }
long double SquareRoot(long double x) {
    asm("fsqrt" : "+t"(x));  // the instruction itself, without the C library's error handling
    return x;
}

template <class T>
void BM_Sqrt(benchmark::State& state) {
    Throughput<T>(
        state, [](T, T y) { return SquareRoot(y); }, Positive);
}

BENCHMARK_TEMPLATE(BM_Add, SoftExtended);
BENCHMARK_TEMPLATE(BM_Add, long double);
BENCHMARK_TEMPLATE(BM_Sub, SoftExtended);
BENCHMARK_TEMPLATE(BM_Sub, long double);
BENCHMARK_TEMPLATE(BM_Mul, SoftExtended);
BENCHMARK_TEMPLATE(BM_Mul, long double);
BENCHMARK_TEMPLATE(BM_Div, SoftExtended);
BENCHMARK_TEMPLATE(BM_Div, long double);
BENCHMARK_TEMPLATE(BM_Sqrt, SoftExtended);
BENCHMARK_TEMPLATE(BM_Sqrt, long double);

// Latency: x = x op c[k].
template <class T, class Op>
void Chain(benchmark::State& state, Op op, X87Bits (*make)(std::mt19937_64&)) {
    const std::vector<T> c = Values<T>(3, Count, make);
    for (auto _ : state) {
        T x = From<T>(X87Bits{std::uint64_t{1} << 63, 16383});
        for (int k = 0; k < Count; ++k) x = op(x, c[k]);
        benchmark::DoNotOptimize(x);
    }
    PerOperation(state, Count);
}

template <class T>
void BM_AddChain(benchmark::State& state) {
    Chain<T>(
        state, [](T x, T y) { return x + y; }, AnySign);
}
template <class T>
void BM_MulChain(benchmark::State& state) {
    Chain<T>(
        state, [](T x, T y) { return x * y; }, FactorNearOne);
}
template <class T>
void BM_DivChain(benchmark::State& state) {
    Chain<T>(
        state, [](T x, T y) { return x / y; }, FactorNearOne);
}
template <class T>
void BM_SqrtChain(benchmark::State& state) {
    // x = sqrt(x) * c: the square root's latency and a product's.
    Chain<T>(
        state, [](T x, T y) { return SquareRoot(x) * y; }, FactorNearOne);
}

BENCHMARK_TEMPLATE(BM_AddChain, SoftExtended);
BENCHMARK_TEMPLATE(BM_AddChain, long double);
BENCHMARK_TEMPLATE(BM_MulChain, SoftExtended);
BENCHMARK_TEMPLATE(BM_MulChain, long double);
BENCHMARK_TEMPLATE(BM_DivChain, SoftExtended);
BENCHMARK_TEMPLATE(BM_DivChain, long double);
BENCHMARK_TEMPLATE(BM_SqrtChain, SoftExtended);
BENCHMARK_TEMPLATE(BM_SqrtChain, long double);

// sum = a[k] * b[k] + sum over 65,536 terms, in one chain and, as the
// sampling routine forms its sums, in four sums side by side.
template <class T>
void BM_MultiplyAddChain(benchmark::State& state) {
    const std::vector<T> a = Values<T>(4, Terms, AnySign);
    const std::vector<T> b = Values<T>(5, Terms, AnySign);
    for (auto _ : state) {
        T sum = From<T>(X87Bits{0, 0});
        for (int k = 0; k < Terms; ++k) sum = a[k] * b[k] + sum;
        benchmark::DoNotOptimize(sum);
    }
    PerOperation(state, Terms);
}

template <class T>
void BM_MultiplyAddFourSums(benchmark::State& state) {
    const std::vector<T> a = Values<T>(4, Terms, AnySign);
    const std::vector<T> b = Values<T>(5, Terms, AnySign);
    for (auto _ : state) {
        T s0 = From<T>(X87Bits{0, 0});
        T s1 = s0, s2 = s0, s3 = s0;
        for (int k = 0; k < Terms; k += 4) {
            s0 = a[k] * b[k] + s0;
            s1 = a[k + 1] * b[k + 1] + s1;
            s2 = a[k + 2] * b[k + 2] + s2;
            s3 = a[k + 3] * b[k + 3] + s3;
        }
        benchmark::DoNotOptimize(s0);
        benchmark::DoNotOptimize(s1);
        benchmark::DoNotOptimize(s2);
        benchmark::DoNotOptimize(s3);
    }
    PerOperation(state, Terms);
}

// The loop shape of the sampling routine on a 16 x 16 grid: for every output
// element four sums side by side, each term a sample times two weights,
//     term = s[p][q] * w[i][p];  sum_k = term * w[j + k][q] + sum_k,
// 16,384 steps of one product and four multiply-adds: the time of one grid.
template <class T>
void BM_SincSumsOfAGrid(benchmark::State& state) {
    constexpr int N = 16;
    const std::vector<T> samples = Values<T>(8, N * N, AnySign);
    const std::vector<T> weights = Values<T>(9, N * N, FactorNearOne);
    std::vector<T> out(N * N);
    for (auto _ : state) {
        for (int i = 0; i < N; ++i) {
            for (int j = 0; j < N; j += 4) {
                T s0 = From<T>(X87Bits{0, 0});
                T s1 = s0, s2 = s0, s3 = s0;
                for (int p = 0; p < N; ++p) {
                    const T wi = weights[i * N + p];
                    for (int q = 0; q < N; ++q) {
                        const T term = samples[p * N + q] * wi;
                        s0 = term * weights[j * N + q] + s0;
                        s1 = term * weights[(j + 1) * N + q] + s1;
                        s2 = term * weights[(j + 2) * N + q] + s2;
                        s3 = term * weights[(j + 3) * N + q] + s3;
                    }
                }
                out[i * N + j] = s0;
                out[i * N + j + 1] = s1;
                out[i * N + j + 2] = s2;
                out[i * N + j + 3] = s3;
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    PerOperation(state, N * N * N * N);  // per multiply-add
}

BENCHMARK_TEMPLATE(BM_SincSumsOfAGrid, SoftExtended);
BENCHMARK_TEMPLATE(BM_SincSumsOfAGrid, long double);

BENCHMARK_TEMPLATE(BM_MultiplyAddChain, SoftExtended);
BENCHMARK_TEMPLATE(BM_MultiplyAddChain, long double);
BENCHMARK_TEMPLATE(BM_MultiplyAddFourSums, SoftExtended);
BENCHMARK_TEMPLATE(BM_MultiplyAddFourSums, long double);

// Conversions.
Real ToReal(SoftExtended x) { return RealFromBits(x.Bits()); }
Real ToReal(long double x) { return Real::FromExtended(x); }
double ToDouble(SoftExtended x) { return x.ToDouble(); }
double ToDouble(long double x) { return static_cast<double>(x); }

template <class T>
void BM_ToReal(benchmark::State& state) {
    const std::vector<T> a = Values<T>(6, Count, AnySign);
    std::vector<Real> out(Count);
    for (auto _ : state) {
        for (int k = 0; k < Count; ++k) out[k] = ToReal(a[k]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    PerOperation(state, Count);
}

template <class T>
void BM_ToDouble(benchmark::State& state) {
    const std::vector<T> a = Values<T>(7, Count, AnySign);
    std::vector<double> out(Count);
    for (auto _ : state) {
        for (int k = 0; k < Count; ++k) out[k] = ToDouble(a[k]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    PerOperation(state, Count);
}

BENCHMARK_TEMPLATE(BM_ToReal, SoftExtended);
BENCHMARK_TEMPLATE(BM_ToReal, long double);
BENCHMARK_TEMPLATE(BM_ToDouble, SoftExtended);
BENCHMARK_TEMPLATE(BM_ToDouble, long double);

}  // namespace
