#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "common/real.h"
#include "tests/support/real_reference.h"

// The conversions of Real against the bit-by-bit reference: every exponent,
// both signs, the fraction patterns at the edges of rounding, and the values
// beyond either end of the range.

namespace {

bool SameExtended(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

Extended FromBits(std::uint64_t mant, std::uint16_t signExp) {
    unsigned char raw[sizeof(Extended)] = {};
    std::memcpy(raw, &mant, 8);
    std::memcpy(raw + 8, &signExp, 2);
    Extended v;
    std::memcpy(&v, raw, sizeof v);
    return v;
}

void ExpectSameConversion(Extended v) {
    std::uint8_t want[6];
    ReferenceFromExtended(v, want);
    const Real got = v;
    EXPECT_EQ(std::memcmp(got.Bytes(), want, 6), 0) << "value " << v;
}

TEST(RealConversionTest, WideningIsExactForEveryExponentAndSign) {
    std::mt19937_64 gen(1);
    const std::uint64_t fracMask = (std::uint64_t{1} << 39) - 1;
    std::vector<std::uint64_t> fractions = {0, 1, fracMask, fracMask - 1, std::uint64_t{1} << 38};
    for (int k = 0; k < 200; ++k) fractions.push_back(gen() & fracMask);
    for (int e = 0; e < 256; ++e)
        for (std::uint64_t frac : fractions)
            for (std::uint64_t sign : {std::uint64_t{0}, std::uint64_t{1} << 39}) {
                std::uint8_t b[6];
                b[0] = static_cast<std::uint8_t>(e);
                const std::uint64_t stored = frac | sign;
                std::memcpy(b + 1, &stored, 5);
                const Real r = Real::FromBytes(b);
                ASSERT_TRUE(SameExtended(r.ToExtended(), ReferenceToExtended(b)))
                    << "exponent " << e << ", fraction " << frac << ", sign " << (sign != 0);
                if (e != 0) {  // and back again, unchanged
                    const Real back = r.ToExtended();
                    ASSERT_EQ(std::memcmp(back.Bytes(), b, 6), 0) << "exponent " << e;
                }
            }
}

// The 24 bits below the 40 kept ones decide the rounding; bits 41 to 53 and
// 54 to 64 are varied separately, since a first rounding to 53 bits must not
// change the outcome.
TEST(RealConversionTest, RoundingMatchesAtEveryEdge) {
    const std::uint32_t lowPatterns[] = {
        0x000000, 0x000001, 0x7FFFFF, 0x800000, 0x800001, 0xFFFFFF, 0xFFFFFE, 0x7FF800,
        0x7FF7FF, 0x7FFBFF, 0x7FFC00, 0x7FFC01, 0x7FF400, 0xFFF800, 0xFFF7FF, 0xFFFC00,
        0x800400, 0x8003FF, 0x000400, 0x0003FF, 0x000800, 0x3FFFFF, 0x400000, 0xC00000,
    };
    std::mt19937_64 gen(2);
    const std::uint64_t one = std::uint64_t{1} << 63;
    std::vector<std::uint64_t> highs = {0, (std::uint64_t{1} << 39) - 1, 1, (std::uint64_t{1} << 39) - 2};
    for (int k = 0; k < 40; ++k) highs.push_back(gen() & ((std::uint64_t{1} << 39) - 1));
    // Unbiased exponents from well below Real's range to well above it.
    for (int x = -135; x <= 135; ++x)
        for (std::uint64_t high : highs)
            for (std::uint32_t low : lowPatterns)
                for (std::uint16_t sign : {std::uint16_t{0}, std::uint16_t{0x8000}}) {
                    const std::uint64_t mant = one | (high << 24) | low;
                    ExpectSameConversion(FromBits(mant, static_cast<std::uint16_t>((x + 16383) | sign)));
                    if (HasFailure()) return;
                }
    // Random patterns in the usual range of the system's values.
    for (int k = 0; k < 200000; ++k) {
        const int x = static_cast<int>(gen() % 80) - 40;
        const std::uint64_t mant = one | (gen() >> 1);
        ExpectSameConversion(FromBits(mant, static_cast<std::uint16_t>((x + 16383) | ((gen() & 1) << 15))));
        if (HasFailure()) return;
    }
}

TEST(RealConversionTest, SpecialValuesMatch) {
    const Extended inf = std::numeric_limits<Extended>::infinity();
    const Extended values[] = {
        0.0L,
        -0.0L,
        inf,
        -inf,
        std::numeric_limits<Extended>::quiet_NaN(),
        -std::numeric_limits<Extended>::quiet_NaN(),
        std::numeric_limits<Extended>::max(),
        -std::numeric_limits<Extended>::max(),
        std::numeric_limits<Extended>::min(),
        std::numeric_limits<Extended>::denorm_min(),
        -std::numeric_limits<Extended>::denorm_min(),
        1e4000L,
        -1e4000L,
        1e-4000L,
        1e308L,
        1e-308L,
        1.7e308L,
        2e308L,
        4e-320L,
        std::ldexp(1.0L, 127),
        std::ldexp(1.0L, 128),
        std::ldexp(1.0L, -128),
        std::ldexp(1.0L, -129),
        std::ldexp(2.0L - std::ldexp(1.0L, -39), 127),   // the largest Real
        std::ldexp(2.0L - std::ldexp(1.0L, -40), 127),   // rounds above it
        std::ldexp(2.0L - std::ldexp(1.0L, -40), -129),  // rounds up into the range
        std::ldexp(2.0L - std::ldexp(1.0L, -39), -129),  // 40 bits, but below the range
        1.0L,
        -1.0L,
        0.1L,
        -0.1L,
        256.0L,
        3.14159265358979323846L,
    };
    for (Extended v : values) ExpectSameConversion(v);
}

}  // namespace
