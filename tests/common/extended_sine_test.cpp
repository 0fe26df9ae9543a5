// SineBits and CosineBits against a reference that is right by construction:
// libquadmath's 113-bit sine and cosine of the exact argument, rounded to the
// 80-bit format. Where the 113-bit value lies within a few of its units of a
// midpoint between two 80-bit values, the reference cannot tell the side: such
// arguments are counted as flagged and left out (the hard cases among them are
// checked against values derived by hand below).
#include <gtest/gtest.h>

#include <quadmath.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/extended_sine.h"
#include "common/x87_native.h"
#include "common/extended_sine_detail.h"
#include "common/real.h"
#include "common/sinc.h"
#include "tests/support/quad_reference.h"
#include "transform/real_arithmetic.h"

namespace {

// The checks run on the hardware's 80-bit long double, whatever Extended is.
using Native = long double;
constexpr Native NativePi = 3.14159265358979323846264338327950288L;
constexpr Native NativeTwoPi = 2 * NativePi;


using extended_sine_detail::Function;
using U128 = unsigned __int128;

// The sanitizer build (unoptimised, instrumented) runs a sample of the large
// sets: every Thinning-th program argument and fewer random ones.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t Thinning = 64;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::size_t Thinning = 64;
#else
constexpr std::size_t Thinning = 1;
#endif
#else
constexpr std::size_t Thinning = 1;
#endif

std::string Show(X87Bits b) {
    char text[80];
    std::snprintf(text, sizeof text, "%04x:%016llx (%.21Lg)", b.signExponent,
                  static_cast<unsigned long long>(b.significand), NativeFromBits(b));
    return text;
}

// --- The reference ---------------------------------------------------------

using Reference = quad_reference::Rounded;

Reference ReferenceOf(X87Bits x, Function f) {
    const quad_reference::Quad q = quad_reference::Exact(x);
    return quad_reference::Round(f == Function::Sine ? quad_reference::Sine(q) : quad_reference::Cosine(q));
}

const char* Name(Function f) { return f == Function::Sine ? "sin" : "cos"; }

// --- Checking many arguments -----------------------------------------------

struct Mismatch {
    X87Bits x;
    X87Bits got;
    X87Bits expected;
};

struct Tally {
    std::size_t compared = 0;
    std::size_t flagged = 0;
    std::vector<Mismatch> mismatches;  // the first few
    std::size_t mismatchCount = 0;
};

// Compares evaluate(x) with the reference for every x, in parallel.
Tally CheckAll(const std::vector<X87Bits>& args, Function f, const std::function<X87Bits(X87Bits)>& evaluate) {
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<Tally> parts(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            Tally& part = parts[t];
            for (std::size_t i = t; i < args.size(); i += threads) {
                const Reference ref = ReferenceOf(args[i], f);
                if (!ref.decided) {
                    ++part.flagged;
                    continue;
                }
                ++part.compared;
                const X87Bits got = evaluate(args[i]);
                if (!(got == ref.value)) {
                    ++part.mismatchCount;
                    if (part.mismatches.size() < 5) part.mismatches.push_back({args[i], got, ref.value});
                }
            }
        });
    }
    for (std::thread& w : workers) w.join();
    Tally total;
    for (const Tally& part : parts) {
        total.compared += part.compared;
        total.flagged += part.flagged;
        total.mismatchCount += part.mismatchCount;
        total.mismatches.insert(total.mismatches.end(), part.mismatches.begin(), part.mismatches.end());
    }
    return total;
}

std::string Describe(const Tally& t, Function f) {
    std::string s = std::string(Name(f)) + ": " + std::to_string(t.compared) + " compared, " +
                    std::to_string(t.flagged) + " flagged, " + std::to_string(t.mismatchCount) + " differ";
    for (std::size_t i = 0; i < t.mismatches.size() && i < 5; ++i) {
        const Mismatch& m = t.mismatches[i];
        s += "\n  " + std::string(Name(f)) + " " + Show(m.x) + " gave " + Show(m.got) + ", nearest is " +
             Show(m.expected);
    }
    return s;
}

// Ours, by both the single and the combined entry point.
X87Bits Ours(X87Bits x, Function f) { return f == Function::Sine ? SineBits(x) : CosineBits(x); }

void ExpectOursMatch(const std::vector<X87Bits>& args, std::size_t* flagged = nullptr) {
    for (Function f : {Function::Sine, Function::Cosine}) {
        const Tally single = CheckAll(args, f, [f](X87Bits x) { return Ours(x, f); });
        EXPECT_EQ(single.mismatchCount, 0u) << Describe(single, f);
        const Tally both = CheckAll(args, f, [f](X87Bits x) {
            const X87SineCosine sc = SineCosineBits(x);
            return f == Function::Sine ? sc.sine : sc.cosine;
        });
        EXPECT_EQ(both.mismatchCount, 0u) << "SineCosineBits " << Describe(both, f);
        if (flagged != nullptr) *flagged += single.flagged;
    }
}

// --- Argument sets ---------------------------------------------------------

constexpr int Bias = 16383;
const X87Bits Pi80{0xC90FDAA22168C235, Bias + 1};

X87Bits Negated(X87Bits x) { return {x.significand, static_cast<std::uint16_t>(x.signExponent ^ 0x8000)}; }

// Multiples and fractions of pi near the zeros and the extremes, tiny, large
// and huge arguments, the closest approach to a multiple of pi/2, both signs.
std::vector<X87Bits> StrongCases() {
    std::vector<X87Bits> v;
    for (int k = 1; k <= 4000; ++k) {
        const Native kPi = k * NativePi;
        v.push_back(BitsOf(kPi));
        v.push_back(BitsOf(k * NativePi / 2));
        v.push_back(BitsOf(k * NativeTwoPi / 8));
        v.push_back(BitsOf(std::nextafter(kPi, 0.0L)));
        v.push_back(BitsOf(std::nextafter(kPi, 1e30L)));
    }
    for (int n : {2, 3, 4, 5, 6, 8, 12, 16, 32, 64, 256, 1024})
        for (int k = -3 * n; k <= 3 * n; ++k) v.push_back(BitsOf(k * NativePi / n));
    // Powers of two and their neighbours, from the tiny to the largest.
    for (int e = 1; e < 0x7FFF; e += (e < Bias - 40 || e > Bias + 70) ? 37 : 1) {
        v.push_back({std::uint64_t{1} << 63, static_cast<std::uint16_t>(e)});
        v.push_back({~std::uint64_t{0}, static_cast<std::uint16_t>(e)});
        v.push_back({(std::uint64_t{1} << 63) | 1, static_cast<std::uint16_t>(e)});
    }
    v.push_back({~std::uint64_t{0}, 0x7FFE});              // the largest finite value
    v.push_back({0xF28AB66522546EE1, Bias + 63 + 10531});  // nearest to a multiple of pi/2
    v.push_back({1, 0});                                   // denormals
    v.push_back({(std::uint64_t{1} << 63) - 1, 0});
    v.push_back({std::uint64_t{1} << 32, 0});
    const std::size_t n = v.size();
    for (std::size_t i = 0; i < n; ++i) v.push_back(Negated(v[i]));
    return v;
}

// The sine and cosine arguments that the program evaluates, formed in the
// program's own Extended arithmetic, deduplicated.
struct ProgramArguments {
    std::vector<X87Bits> sine;
    std::vector<X87Bits> cosine;
    std::size_t evaluations = 0;  // before deduplication
};

void Deduplicate(std::vector<X87Bits>& v) {
    std::sort(v.begin(), v.end(), [](X87Bits a, X87Bits b) {
        return a.signExponent != b.signExponent ? a.signExponent < b.signExponent : a.significand < b.significand;
    });
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

ProgramArguments EnumerateProgramArguments() {
    ProgramArguments a;
    // The 1-D demonstration for every pair of counts; many sample counts share
    // the same sample step, and the arguments depend only on it and on IC.
    for (std::int16_t ic = 1; ic <= 200; ++ic) {
        std::int16_t lastStep = 0;
        for (std::int16_t sc = ic; sc >= 1; --sc) {
            const std::int16_t step = ic / sc;
            if (step == lastStep) continue;
            lastStep = step;
            const std::int16_t lastSample = (ic - 1) / step;
            const std::int16_t divisor = ic / step;
            for (std::int16_t i = 0; i <= lastSample; ++i) a.sine.push_back(BitsOf(i * NativeTwoPi / divisor));
            const std::int32_t scale = std::int32_t{ic} * step;
            for (std::int16_t i = 0; i < ic; ++i) {
                const Native x = (i + 0.5L) / scale;
                for (std::int16_t l = 0; l <= lastSample; ++l) a.sine.push_back(BitsOf((ic * x - l) * NativePi));
            }
        }
        for (std::int16_t i = 0; i < ic; ++i) a.sine.push_back(BitsOf((i + 0.5L) * NativePi / (ic / 2.0L)));
    }
    // The 2-D demonstrations: the 8 x 8 patterns, the gratings and the phase
    // object, and the 16 x 16 sinc interpolation.
    const std::int16_t grid = 8;
    for (std::int16_t i = 0; i < grid; ++i) a.sine.push_back(BitsOf(i * NativeTwoPi / grid));
    for (std::int16_t j = 0; j < 16; ++j) {
        a.cosine.push_back(BitsOf(j * NativePi));
        a.cosine.push_back(BitsOf((j + 1) * NativePi));
    }
    const std::int16_t n = 16;
    for (std::int16_t i = 0; i < n; ++i) {
        const Native x = (static_cast<Native>(i) + 0.5L) / static_cast<Native>(n);
        for (std::int16_t p = 0; p < n; ++p) a.sine.push_back(BitsOf((n * x - p) * NativePi));
    }
    // The transform's twiddle angles, formed at Real precision.
    const double twoPi = Real(NativeTwoPi).ToDouble();
    for (std::int16_t length = 1; length <= 256; length *= 2) {
        const double step = real_arithmetic::Div(twoPi, length);
        for (std::int16_t t = 0; t < length / 2; ++t) {
            const Native angle = real_arithmetic::Mul(t, step);
            a.sine.push_back(BitsOf(angle));
            a.cosine.push_back(BitsOf(angle));
        }
    }
    a.evaluations = a.sine.size() + a.cosine.size();
    Deduplicate(a.sine);
    Deduplicate(a.cosine);
    return a;
}

const ProgramArguments& Program() {
    static const ProgramArguments all = [] {
        ProgramArguments a = EnumerateProgramArguments();
        std::printf("[ program  ] %zu distinct sine and %zu distinct cosine arguments (of %zu)\n", a.sine.size(),
                    a.cosine.size(), a.evaluations);
        if (Thinning > 1) {
            ProgramArguments sample;
            for (std::size_t i = 0; i < a.sine.size(); i += Thinning) sample.sine.push_back(a.sine[i]);
            sample.cosine = a.cosine;
            a.sine = sample.sine;
        }
        return a;
    }();
    return all;
}

// --- Tests -----------------------------------------------------------------

TEST(ExtendedSine, SineOfPiIsTheNearestValueToPiMinusPi80) {
    // sin(pi_80) = pi - pi_80 = -5.0165576126683320235e-20 (pi_80 lies above pi).
    const X87Bits s = SineBits(Pi80);
    EXPECT_EQ(s, (X87Bits{0xECE675D1FC8F8CBB, 0xBFBE})) << Show(s);
    EXPECT_NEAR(static_cast<double>(NativeFromBits(s) / -5.0165576126683320235e-20L), 1.0, 1e-18);
    const Reference ref = ReferenceOf(Pi80, Function::Sine);
    ASSERT_TRUE(ref.decided);
    EXPECT_EQ(s, ref.value);
}

TEST(ExtendedSine, StrongCasesMatchTheReference) {
    std::size_t flagged = 0;
    ExpectOursMatch(StrongCases(), &flagged);
    std::printf("[ strong   ] %zu arguments, %zu flagged near a midpoint\n", StrongCases().size(), flagged);
}

struct SpecialCase {
    const char* name;
    X87Bits x;
    X87Bits sine;
    X87Bits cosine;
};

void PrintTo(const SpecialCase& c, std::ostream* os) { *os << c.name; }

constexpr X87Bits One{std::uint64_t{1} << 63, Bias};
constexpr X87Bits DefaultNaN{0xC000000000000000, 0xFFFF};

const SpecialCase SpecialCases[] = {
    {"PlusZero", {0, 0}, {0, 0}, One},
    {"MinusZero", {0, 0x8000}, {0, 0x8000}, One},
    {"SmallestDenormal", {1, 0}, {1, 0}, One},
    {"NegativeDenormal", {0x123456789, 0x8000}, {0x123456789, 0x8000}, One},
    {"PseudoDenormal", {std::uint64_t{1} << 63, 0}, {std::uint64_t{1} << 63, 1}, One},
    {"SmallestNormal", {std::uint64_t{1} << 63, 1}, {std::uint64_t{1} << 63, 1}, One},
    {"JustBelowTwoToMinus32", {~std::uint64_t{0}, Bias - 33}, {~std::uint64_t{0}, Bias - 33}, One},
    {"PlusInfinity", {std::uint64_t{1} << 63, 0x7FFF}, DefaultNaN, DefaultNaN},
    {"MinusInfinity", {std::uint64_t{1} << 63, 0xFFFF}, DefaultNaN, DefaultNaN},
    {"QuietNaN", {0xC000000000001234, 0x7FFF}, {0xC000000000001234, 0x7FFF}, {0xC000000000001234, 0x7FFF}},
    {"SignallingNaNIsQuieted",
     {0x8000000000001234, 0xFFFF},
     {0xC000000000001234, 0xFFFF},
     {0xC000000000001234, 0xFFFF}},
    {"Unnormal", {0x4000000000000000, Bias}, DefaultNaN, DefaultNaN},
    {"PseudoInfinity", {0, 0x7FFF}, DefaultNaN, DefaultNaN},
    {"PseudoNaN", {0x4000000000000001, 0x7FFF}, DefaultNaN, DefaultNaN},
};

class ExtendedSineSpecial : public testing::TestWithParam<SpecialCase> {};

TEST_P(ExtendedSineSpecial, GivesTheX87Answer) {
    const SpecialCase& c = GetParam();
    EXPECT_EQ(SineBits(c.x), c.sine) << Show(SineBits(c.x));
    EXPECT_EQ(CosineBits(c.x), c.cosine) << Show(CosineBits(c.x));
    const X87SineCosine both = SineCosineBits(c.x);
    EXPECT_EQ(both.sine, c.sine);
    EXPECT_EQ(both.cosine, c.cosine);
}

INSTANTIATE_TEST_SUITE_P(Operands, ExtendedSineSpecial, testing::ValuesIn(SpecialCases),
                         [](const testing::TestParamInfo<SpecialCase>& i) { return std::string(i.param.name); });

// Arguments whose sine or cosine lies closer to a midpoint than the fast
// evaluation's error bound, and beyond the 113-bit reference's reach. The
// expected values follow from the Taylor series with exact binary terms:
//   cos 2^-32 = 1 - 2^-65 + 2^-128/24 - ...: just above the midpoint below 1;
//   cos (2^-32 + 2^-95) = 1 - 2^-65 - 2^-127 - 2^-190 + 2^-128/24 ...: below it;
//   cos (3 2^-32) = 1 - 4.5 2^-64 + 81 2^-128/24: above the midpoint 1 - 4.5 u;
//   sin (3 2^-31) = x - 4.5 2^-93 + 243 2^-155/120: above the midpoint x - 4.5 u.
struct HardCase {
    const char* name;
    X87Bits x;
    Function f;
    X87Bits expected;
};

void PrintTo(const HardCase& c, std::ostream* os) { *os << c.name; }

const HardCase HardCases[] = {
    {"CosineOfTwoToMinus32", {std::uint64_t{1} << 63, Bias - 32}, Function::Cosine, One},
    {"CosineJustAboveTwoToMinus32",
     {(std::uint64_t{1} << 63) | 1, Bias - 32},
     Function::Cosine,
     {~std::uint64_t{0}, Bias - 1}},
    {"CosineOfMinusThreeTimesTwoToMinus32",
     {0xC000000000000000, 0x8000 | (Bias - 31)},
     Function::Cosine,
     {0xFFFFFFFFFFFFFFFC, Bias - 1}},
    {"SineOfThreeTimesTwoToMinus31", {0xC000000000000000, Bias - 30}, Function::Sine, {0xBFFFFFFFFFFFFFFC, Bias - 30}},
    {"SineOfMinusThreeTimesTwoToMinus31",
     {0xC000000000000000, 0x8000 | (Bias - 30)},
     Function::Sine,
     {0xBFFFFFFFFFFFFFFC, 0x8000 | (Bias - 30)}},
};

class ExtendedSineHard : public testing::TestWithParam<HardCase> {};

TEST_P(ExtendedSineHard, TheSlowEvaluationDecides) {
    const HardCase& c = GetParam();
    EXPECT_FALSE(extended_sine_detail::FastRounded(c.x, c.f).decided) << "the fast evaluation should not decide";
    EXPECT_FALSE(ReferenceOf(c.x, c.f).decided) << "the reference should not decide";
    EXPECT_EQ(Ours(c.x, c.f), c.expected) << Show(Ours(c.x, c.f));
    const X87SineCosine both = SineCosineBits(c.x);
    EXPECT_EQ(c.f == Function::Sine ? both.sine : both.cosine, c.expected);
    for (int words : {4, 8, 16}) {
        const extended_sine_detail::Wide w = extended_sine_detail::Slow(c.x, c.f, words);
        EXPECT_TRUE(w.rounded.decided) << words << " words";
        EXPECT_EQ(w.rounded.value, c.expected) << words << " words";
    }
}

INSTANTIATE_TEST_SUITE_P(NearMidpoints, ExtendedSineHard, testing::ValuesIn(HardCases),
                         [](const testing::TestParamInfo<HardCase>& i) { return std::string(i.param.name); });

std::vector<X87Bits> RandomArguments(std::size_t count, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> uniform(-2000.0, 2000.0);
    std::vector<X87Bits> v;
    for (std::size_t i = 0; i < count; ++i) {
        if (i % 2 == 0) {
            // Log-uniform from 2^-40 to 2^24, all 64 bits random.
            const int e = Bias - 40 + static_cast<int>(gen() % 64);
            v.push_back({gen() | (std::uint64_t{1} << 63), static_cast<std::uint16_t>(e | ((gen() & 1) << 15))});
        } else {
            // Uniform, with the bits below the double's filled in.
            const Native x = uniform(gen) + static_cast<Native>(gen() >> 53) * 0x1p-64L;
            v.push_back(BitsOf(x));
        }
    }
    return v;
}

TEST(ExtendedSine, RandomArgumentsMatchTheReference) { ExpectOursMatch(RandomArguments(400000 / Thinning, 20240601u)); }

TEST(ExtendedSine, EveryExponentMatchesTheReference) {
    // A few arguments at every exponent from 2^-32 to the largest: each reads
    // its own stretch of the digits of 2/pi.
    std::mt19937_64 gen(7u);
    std::vector<X87Bits> v;
    for (int e = Bias - 32; e < 0x7FFF; ++e)
        for (int k = 0; k < 8 / static_cast<int>(std::min<std::size_t>(Thinning, 4)); ++k)
            v.push_back({gen() | (std::uint64_t{1} << 63), static_cast<std::uint16_t>(e | ((k & 1) << 15))});
    ExpectOursMatch(v);
}

TEST(ExtendedSine, ProgramArgumentsMatchTheReference) {
    const auto start = std::chrono::steady_clock::now();
    const ProgramArguments& a = Program();
    std::size_t flagged = 0;
    for (Function f : {Function::Sine, Function::Cosine}) {
        const std::vector<X87Bits>& args = f == Function::Sine ? a.sine : a.cosine;
        const Tally t = CheckAll(args, f, [f](X87Bits x) { return Ours(x, f); });
        EXPECT_EQ(t.mismatchCount, 0u) << Describe(t, f);
        EXPECT_EQ(t.compared + t.flagged, args.size());
        flagged += t.flagged;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("[ program  ] %zu sine and %zu cosine arguments checked%s, %zu flagged, %.2f s\n", a.sine.size(),
                a.cosine.size(), Thinning > 1 ? " (a sample)" : "", flagged, seconds);
}

// The C library's sinl and cosl on the same arguments. This records how many
// of them differ from the correctly rounded value, which says whether the
// native build may keep the C library and still agree with the software
// 80-bit build; it must not fail when the C library is off somewhere. What it
// asserts is that the comparison covered every argument.
TEST(ExtendedSine, CLibraryOnProgramArguments) {
    const ProgramArguments& a = Program();
    for (Function f : {Function::Sine, Function::Cosine}) {
        const std::vector<X87Bits>& args = f == Function::Sine ? a.sine : a.cosine;
        const Tally t = CheckAll(args, f, [f](X87Bits x) {
            return BitsOf(f == Function::Sine ? std::sin(NativeFromBits(x)) : std::cos(NativeFromBits(x)));
        });
        EXPECT_EQ(t.compared + t.flagged, args.size());
        EXPECT_GT(t.compared, 0u);
        RecordProperty(std::string("libc_") + Name(f) + "_differ", std::to_string(t.mismatchCount));
        std::printf("[ C library] %s\n", Describe(t, f).c_str());
    }
}

// The fast evaluation is within its stated error bound of the slow one, and
// the slow one gives the same rounding at every precision.
TEST(ExtendedSine, FastEvaluationStaysWithinItsBound) {
    std::vector<X87Bits> args = RandomArguments(40000 / Thinning, 99u);
    for (int k = 1; k <= 300; ++k) args.push_back(BitsOf(k * NativePi));
    for (int k = 1; k <= 256; ++k) args.push_back(BitsOf(k / 256.0L + 0x1p-10L));  // table points and between
    std::size_t decided = 0;
    for (const X87Bits& x : args) {
        for (Function f : {Function::Sine, Function::Cosine}) {
            const extended_sine_detail::Approximation a = extended_sine_detail::Fast(x, f);
            const extended_sine_detail::Wide w = extended_sine_detail::Slow(x, f, 8);
            ASSERT_EQ(a.valid, w.valid) << Show(x);
            if (!a.valid) continue;  // below 2^-32: no evaluation
            ASSERT_EQ(a.negative, w.negative) << Show(x);
            // Both as 128-bit values with their top bit set; align the exponents.
            const U128 wide = (U128{w.top[0]} << 64) | w.top[1];
            U128 difference;
            if (w.exponent - 128 == a.exponent) {
                difference = a.y > wide ? a.y - wide : wide - a.y;
            } else if (w.exponent - 128 == a.exponent - 1) {  // the fast value just above a power of two
                difference = a.y - (wide >> 1);
            } else if (w.exponent - 128 == a.exponent + 1) {  // 2 wide - a.y without overflow
                difference = 2 * (wide - (U128{1} << 127)) + (~a.y + 1);
            } else {
                ADD_FAILURE() << Show(x) << ": exponents " << a.exponent << " and " << w.exponent - 128;
                continue;
            }
            EXPECT_LE(static_cast<double>(difference), static_cast<double>(a.error)) << Name(f) << " " << Show(x);
            const extended_sine_detail::Rounded fast = extended_sine_detail::FastRounded(x, f);
            if (fast.decided) {
                ++decided;
                EXPECT_EQ(fast.value, w.rounded.value) << Name(f) << " " << Show(x);
            }
            for (int words : {4, 16}) {
                const extended_sine_detail::Wide other = extended_sine_detail::Slow(x, f, words);
                if (other.rounded.decided && w.rounded.decided) {
                    EXPECT_EQ(other.rounded.value, w.rounded.value) << Name(f) << " " << words << " words " << Show(x);
                }
            }
        }
    }
    EXPECT_GT(decided, args.size());  // nearly all of the 2 n evaluations decide fast
}

// The generated constants: sin and cos of the table points against the slow
// series (which uses no table), and the digits of 2/pi and pi/4 against
// libquadmath's constants and against each other.
TEST(ExtendedSineTables, EntriesAreTheRoundedSeries) {
    for (int j = 1; j < extended_sine_detail::TableEntries; ++j) {
        U128 sine, cosine;
        extended_sine_detail::TableEntry(j, sine, cosine);
        const X87Bits x = BitsOf(j / 256.0L);
        for (Function f : {Function::Sine, Function::Cosine}) {
            const extended_sine_detail::Wide w = extended_sine_detail::Slow(x, f, 4);
            // The series to 128 bits below the point: shift by the exponent.
            const U128 wide = (U128{w.top[0]} << 64) | w.top[1];
            const int shift = -w.exponent;
            ASSERT_GE(shift, 0);
            const U128 series = shift == 0 ? wide : wide >> shift;
            const U128 entry = f == Function::Sine ? sine : cosine;
            const U128 difference = entry > series ? entry - series : series - entry;
            EXPECT_LE(static_cast<std::uint64_t>(difference), 1u) << Name(f) << "(" << j << "/256)";
        }
    }
}

U128 Top128(std::uint64_t (*word)(int)) { return (U128{word(0)} << 64) | word(1); }

TEST(ExtendedSineTables, DigitsOfTwoOverPiAndPiOverFour) {
    // pi from libquadmath (4 atan 1, within an ulp or two): the first 113
    // bits of both tables agree with it within a few units.
    const __float128 pi = 4 * atanq(1);
    auto significand = [](__float128 q) {  // 113 bits
        U128 raw;
        std::memcpy(&raw, &q, 16);
        return (raw & ((U128{1} << 112) - 1)) | (U128{1} << 112);
    };
    using extended_sine_detail::PiOverFourWord;
    using extended_sine_detail::TwoOverPiWord;
    const auto near = [](U128 a, U128 b) { return (a > b ? a - b : b - a) <= 4; };
    EXPECT_TRUE(near(Top128(TwoOverPiWord) >> 15, significand(2 / pi)));
    EXPECT_TRUE(near(Top128(PiOverFourWord) >> 15, significand(pi / 4)));
    // (2/pi)(pi/4) = 1/2: with n words of each, truncated, the product lies
    // within 2^(1 - 64 n) below 1/2.
    constexpr int n = 16;
    ASSERT_LE(n, extended_sine_detail::PiOverFourTableWords);
    std::uint64_t product[2 * n] = {};
    for (int i = n - 1; i >= 0; --i) {
        std::uint64_t carry = 0;
        for (int j = n - 1; j >= 0; --j) {
            const U128 t = U128{TwoOverPiWord(i)} * PiOverFourWord(j) + product[i + j + 1] + carry;
            product[i + j + 1] = static_cast<std::uint64_t>(t);
            carry = static_cast<std::uint64_t>(t >> 64);
        }
        product[i] = carry;
    }
    // 1/2 - product, over the first n words: 0x7FFF...FFFF followed by ones
    // down to a small difference in the last word.
    EXPECT_EQ(product[0], 0x7FFFFFFFFFFFFFFFu);
    for (int k = 1; k < n - 1; ++k) EXPECT_EQ(product[k], ~std::uint64_t{0}) << "word " << k;
    EXPECT_GE(product[n - 1], ~std::uint64_t{0} - 4);
}

}  // namespace
