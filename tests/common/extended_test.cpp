#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "common/extended.h"
#include "tests/support/extended_values.h"

namespace {

// Truncate cuts toward zero: just below and just above whole numbers of both
// signs (where the nearest double is the next whole number), and saturates.
TEST(ExtendedTruncate, CutsTowardZero) {
    struct Case {
        Extended value;
        std::int32_t whole;
    };
    const std::vector<Case> cases = {
        {Extended(0), 0},
        {Extended(-0.0), 0},
        {1 - Ext(0x1p-64L), 0},
        {Extended(15), 15},
        {Extended(15) - Ext(0x1p-60L), 14},
        {Extended(15) + Ext(0x1p-60L), 15},
        {-(Extended(3) - Ext(0x1p-62L)), -2},
        {-(Extended(3) + Ext(0x1p-61L)), -3},
        {Extended(-7), -7},
        {Extended(0.5), 0},
        {Extended(-0.5), 0},
        {Extended(1e12), INT32_MAX},
        {Extended(-1e12), INT32_MIN},
        {Extended(2147483646.5), 2147483646},
    };
    for (const Case& c : cases) EXPECT_EQ(Truncate(c.value), c.whole) << static_cast<double>(c.value);
}

// The remembered values are Sin's and Cos's, bit for bit, for the transform's
// angles of every length and for arguments that share a slot and take turns.
TEST(ExtendedSine, RememberedSineCosineIsSinAndCos) {
    std::vector<Extended> arguments;
    for (int n = 2; n <= 256; n *= 2)
        for (int t = 0; t < n / 2; ++t) arguments.push_back(Extended(t) * TwoPi / n);
    for (int k = 0; k < 3000; ++k) arguments.push_back(Extended(k) / 7 - 200);
    for (int pass = 0; pass < 2; ++pass)
        for (const Extended x : arguments) {
            const SineCosine both = RememberedSineCosine(x);
            ASSERT_TRUE(BitsOf(both.sine) == BitsOf(Sin(x)) && BitsOf(both.cosine) == BitsOf(Cos(x)))
                << static_cast<double>(x);
        }
}

}  // namespace
