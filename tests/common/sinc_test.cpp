#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "common/sinc.h"
#include "tests/support/sinc_reference.h"

namespace {

bool SameBits(Extended a, Extended b) { return BitsOf(a) == BitsOf(b); }

// The remembered values are Sinc's, bit for bit: for the arguments of the 1-D
// demonstration's sums (met again and again), for arguments that share a slot
// of the table and take turns in it, and for zero of both signs.
TEST(Sinc, RememberedIsSinc) {
    std::vector<Extended> arguments = {Extended(0.0), Extended(-0.0)};
    for (int intermediate : {10, 150, 200})
        for (int step : {1, 2, 7}) {
            const Extended scale = intermediate * step;
            for (int i = 0; i < intermediate; ++i)
                for (int l = 0; l < intermediate / step; ++l)
                    arguments.push_back((intermediate * ((Extended(i) + 0.5) / scale) - l) * Pi);
        }
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> uniform(-700.0, 700.0);
    for (int k = 0; k < 20000; ++k) arguments.push_back(uniform(random));
    // Twice over, so that many are taken from the table the second time.
    for (int pass = 0; pass < 2; ++pass)
        for (const Extended x : arguments) ASSERT_TRUE(SameBits(RememberedSinc(x), Sinc(x))) << static_cast<double>(x);
}

TEST(Sinc, IsExactlyOneAtZeroOfEitherSign) {
    EXPECT_TRUE(SameBits(Sinc(Extended(0.0)), Extended(1)));
    EXPECT_TRUE(SameBits(Sinc(-Extended(0.0)), Extended(1)));
    EXPECT_TRUE(SameBits(RememberedSinc(-Extended(0.0)), Extended(1)));
}

// sin(x) / x to the last bit, against the quadruple-precision sine rounded to
// the 80-bit format and divided in Extended: at the arguments of the sinc
// interpolation of every size, of the 1-D demonstration, and at seeded random
// ones over many binades.
TEST(Sinc, IsTheQuotientOfTheCorrectlyRoundedSine) {
    std::vector<Extended> arguments;
    for (std::int16_t n = 1; n <= 16; ++n)
        for (std::int16_t i = 0; i < n; ++i) {
            const Extended x = (Extended(i) + 0.5) / n;
            for (std::int16_t p = 0; p < n; ++p) arguments.push_back((n * x - p) * Pi);
        }
    for (int intermediate : {10, 150, 200})
        for (int i = 0; i < intermediate; i += 7)
            for (int l = 0; l < intermediate; l += 3)
                arguments.push_back((intermediate * ((Extended(i) + 0.5) / intermediate) - l) * Pi);
    std::mt19937_64 random(16);
    for (int k = 0; k < 3000; ++k) {
        const int binade = static_cast<int>(random() % 40) - 30;
        const X87Bits b{random() | (std::uint64_t{1} << 63),
                        static_cast<std::uint16_t>((16383 + binade) | ((random() & 1) << 15))};
        arguments.push_back(FromBits(b));
    }
    int differ = 0;
    for (const Extended x : arguments) {
        const Extended want = IndependentSinc(x);
        if (!SameBits(Sinc(x), want) && differ++ < 5)
            ADD_FAILURE() << "Sinc(" << static_cast<double>(x) << ") is not the quotient of the rounded sine";
    }
    EXPECT_EQ(differ, 0) << "of " << arguments.size();
}

}  // namespace
