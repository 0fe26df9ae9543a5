// The transform's Real-precision operations against exact integer arithmetic:
// every result must be the exact value rounded to the nearest Real, a tie
// away from zero.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "common/real.h"
#include "transform/real_arithmetic.h"

namespace {

using U128 = unsigned __int128;
using I128 = __int128;

// A Real as sign, 40-bit integer significand and exponent: v = s * m * 2^e.
struct Parts {
    bool negative;
    std::uint64_t m;  // 2^39 <= m < 2^40, or 0
    int e;
};

Parts Split(double v) {
    if (v == 0) return {false, 0, 0};
    int exp = 0;
    const double frac = std::frexp(std::fabs(v), &exp);  // v = frac * 2^exp, 0.5 <= frac < 1
    return {v < 0, static_cast<std::uint64_t>(std::ldexp(frac, 40)), exp - 40};
}

// The nearest Real to (negative ? -1 : 1) * q * 2^e, ties away from zero, where
// a non-zero rest says the exact value lies a little above q (less than one unit).
double RoundExact(bool negative, U128 q, U128 rest, int e) {
    if (q == 0 && rest == 0) return 0.0;
    // Bring q to 40 significant bits, keeping what is dropped as a fraction.
    int bits = 0;
    for (U128 t = q; t != 0; t >>= 1) ++bits;
    bool above = false, atHalf = false;
    if (bits > 40) {
        const int drop = bits - 40;
        const U128 dropped = q & ((static_cast<U128>(1) << drop) - 1);
        const U128 half = static_cast<U128>(1) << (drop - 1);
        q >>= drop;
        e += drop;
        above = dropped > half || (dropped == half && rest > 0);
        atHalf = dropped == half && rest == 0;
    } else {
        // Small integer parts only occur with an exact value (no rest) here.
        if (rest != 0) ADD_FAILURE() << "reference needs more bits";
    }
    if (above || atHalf) ++q;
    double r = std::ldexp(static_cast<double>(static_cast<std::uint64_t>(q)), e);
    if (std::fabs(r) < std::ldexp(1.0, -128)) r = 0;
    return negative ? -r : r;
}

double ExactMul(double a, double b) {
    const Parts x = Split(a), y = Split(b);
    return RoundExact(x.negative != y.negative, static_cast<U128>(x.m) * y.m, 0, x.e + y.e);
}

double ExactAdd(double a, double b) {
    const Parts x = Split(a), y = Split(b);
    if (x.m == 0) return b;
    if (y.m == 0) return a;
    const int e = std::min(x.e, y.e);
    if (std::max(x.e, y.e) - e > 80) ADD_FAILURE() << "exponents too far apart for the reference";
    const I128 sx = static_cast<I128>(x.m) << (x.e - e), sy = static_cast<I128>(y.m) << (y.e - e);
    const I128 sum = (x.negative ? -sx : sx) + (y.negative ? -sy : sy);
    return RoundExact(sum < 0, static_cast<U128>(sum < 0 ? -sum : sum), 0, e);
}

double ExactDiv(double a, double b) {
    const Parts x = Split(a), y = Split(b);
    if (x.m == 0) return 0.0;
    const U128 numerator = static_cast<U128>(x.m) << 60;
    return RoundExact(x.negative != y.negative, numerator / y.m, numerator % y.m, x.e - 60 - y.e);
}

double RandomReal(std::mt19937_64& rng, int spread) {
    const std::uint64_t m = (rng() & ((std::uint64_t{1} << 40) - 1)) | (std::uint64_t{1} << 39);
    const int e = static_cast<int>(rng() % (2 * spread + 1)) - spread - 40;
    const double v = std::ldexp(static_cast<double>(m), e);
    return (rng() & 1) ? -v : v;
}

TEST(RealArithmetic, EveryOperationIsTheExactValueRoundedToReal) {
    std::mt19937_64 rng(7);
    int midpoints = 0;
    for (int k = 0; k < 200000; ++k) {
        const double a = RandomReal(rng, k % 4 == 0 ? 30 : 3);
        // Operands that often give a result on a midpoint: close exponents,
        // and the last bits of the significands made to line up.
        double b = RandomReal(rng, k % 4 == 0 ? 30 : 3);
        if (k % 3 == 0) b = std::ldexp(std::nearbyint(std::ldexp(b, 20)), -20) + std::ldexp(1.0, -40);
        b = Real::FromDouble(b).ToDouble();
        if (real_arithmetic::AtMidpoint(a + b) || real_arithmetic::AtMidpoint(a * b)) ++midpoints;
        ASSERT_EQ(real_arithmetic::Add(a, b), ExactAdd(a, b)) << a << " + " << b;
        ASSERT_EQ(real_arithmetic::Sub(a, b), ExactAdd(a, -b)) << a << " - " << b;
        ASSERT_EQ(real_arithmetic::Mul(a, b), ExactMul(a, b)) << a << " * " << b;
        ASSERT_EQ(real_arithmetic::Div(a, b), ExactDiv(a, b)) << a << " / " << b;
    }
    EXPECT_GT(midpoints, 1000);  // the hard cases were met, not only the easy ones
}

TEST(RealArithmetic, MidpointsDecidedByTheExactError) {
    const double one = 1.0, ulp = std::ldexp(1.0, -39);
    // 1 + 2^-40 is a true tie: away from zero.
    EXPECT_EQ(real_arithmetic::Add(one, ulp / 2), one + ulp);
    EXPECT_EQ(real_arithmetic::Add(-one, -ulp / 2), -one - ulp);
    // 2^60 + (2^20 - 2^-19): the double sum is rounded onto the midpoint
    // 2^60 + 2^20, the exact value lies below it, so the Real rounds down.
    const double big = std::ldexp(1.0, 60), small = std::ldexp(1.0, 20) - std::ldexp(1.0, -19);
    ASSERT_TRUE(real_arithmetic::AtMidpoint(big + small));
    EXPECT_EQ(real_arithmetic::Add(big, small), big);
    // Below Real's range: zero.
    EXPECT_EQ(real_arithmetic::Mul(std::ldexp(1.0, -100), std::ldexp(1.0, -100)), 0.0);
}

}  // namespace
