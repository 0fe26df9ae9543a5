#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "common/real.h"

namespace {

std::uint64_t Fraction(const Real& r) {
    std::uint64_t f = 0;
    std::memcpy(&f, r.Bytes() + 1, 5);
    return f & ((std::uint64_t{1} << 39) - 1);
}
bool SignBit(const Real& r) { return (r.Bytes()[5] & 0x80) != 0; }

TEST(Real, LayoutOfKnownValues) {
    struct Case {
        Extended value;
        int exponent;
        std::uint64_t fraction;
        bool sign;
    };
    const Case cases[] = {
        {1.0L, 129, 0, false},
        {-1.0L, 129, 0, true},
        {2.0L, 130, 0, false},
        {0.5L, 128, 0, false},
        {3.0L, 130, std::uint64_t{1} << 38, false},
        {-12.0L, 132, std::uint64_t{1} << 38, true},
        {0.0L, 0, 0, false},
    };
    for (const Case& c : cases) {
        const Real r = c.value;
        SCOPED_TRACE(static_cast<double>(c.value));
        EXPECT_EQ(r.Bytes()[0], c.exponent);
        EXPECT_EQ(Fraction(r), c.fraction);
        if (c.exponent != 0) {
            EXPECT_EQ(SignBit(r), c.sign);
        }
        EXPECT_EQ(static_cast<Extended>(r), c.value);
    }
}

TEST(Real, RoundsToNearestWithTiesAwayFromZero) {
    const Extended ulp = std::ldexp(1.0L, -39);  // one unit of the last place at 1.0
    struct Case {
        Extended in;
        Extended out;
    };
    const Case cases[] = {
        {1.0L + ulp / 2, 1.0L + ulp},                          // tie: away from zero
        {-(1.0L + ulp / 2), -(1.0L + ulp)},                    // tie, negative: away from zero
        {1.0L + 3 * ulp / 2, 1.0L + 2 * ulp},                  // tie from an odd last bit
        {1.0L + ulp / 2 - std::ldexp(1.0L, -63), 1.0L},        // just below the tie
        {1.0L + ulp / 2 + std::ldexp(1.0L, -62), 1.0L + ulp},  // just above the tie
        {2.0L - ulp / 4, 2.0L},                                // carry into the exponent
        {std::ldexp(1.0L, 60) + std::ldexp(1.0L, 20), std::ldexp(1.0L, 60) + std::ldexp(1.0L, 21)},
        {0.1L, 0.1L},  // checked below against the nearest neighbours
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.in));
        const Extended r = Real(c.in);
        if (c.in == 0.1L) {
            // The nearest Real to 0.1 lies within half a unit of its last place.
            const Extended unit = std::ldexp(1.0L, -39 - 4);
            EXPECT_LE(std::fabs(r - 0.1L), unit / 2);
        } else {
            EXPECT_EQ(r, c.out);
        }
    }
}

TEST(Real, WideningIsExactAndNarrowingItsInverse) {
    std::mt19937_64 rng(12345);
    for (int k = 0; k < 20000; ++k) {
        std::uint8_t b[6];
        const std::uint64_t bits = rng();
        std::memcpy(b, &bits, 6);
        if (b[0] == 0) b[0] = 1;
        const Real r = Real::FromBytes(b);
        const Real back = static_cast<Extended>(r);
        ASSERT_EQ(std::memcmp(r.Bytes(), back.Bytes(), 6), 0) << k;
        // The Extended value has no bits below the 40 of the Real.
        const Extended e = r;
        int exp = 0;
        const Extended m = std::frexp(e, &exp);
        const Extended scaled = std::ldexp(m, 40);
        EXPECT_EQ(scaled, std::trunc(scaled));
    }
}

TEST(Real, ValuesOutsideTheRange) {
    EXPECT_EQ(static_cast<Extended>(Real(std::ldexp(1.0L, -200))), 0.0L);  // below: zero
    EXPECT_EQ(static_cast<Extended>(Real(-0.0L)), 0.0L);
    const Extended big = Real(std::ldexp(1.0L, 300));  // above: the largest
    EXPECT_GT(big, 1.7e38L);
    EXPECT_LT(big, 1.8e38L);
    EXPECT_EQ(Real(std::ldexp(1.0L, -128)).Bytes()[0], 1);  // the smallest exponent
}

TEST(Real, ArithmeticBetweenRealsIsExtended) {
    // Real operands widen exactly; the expression is evaluated in Extended
    // and rounds only where it is stored.
    const Real third = 1.0L / 3.0L;
    const Extended product = third * third;
    EXPECT_EQ(product, static_cast<Extended>(third) * static_cast<Extended>(third));
    const Real stored = third * third;
    EXPECT_NE(static_cast<Extended>(stored), product);
}

}  // namespace
