#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "common/real.h"
#include "common/real_bits.h"
#include "common/x87_native.h"
#include "tests/support/x87_operands.h"

// Real to and from the 80-bit pattern on the bits, against Real's own
// conversions on the native long double: random patterns of every kind, and
// the rounding edges of every exponent from below Real's range to above it.

namespace {

long double Opaque(long double v) {
    asm volatile("" : "+m"(v));
    return v;
}

// False, with a failure, when the conversion of v differs from Real's.
bool NarrowsLikeReal(X87Bits v) {
    const Real want = Real::FromExtended(Opaque(NativeFromBits(v)));
    const Real got = RealFromBits(v);
    if (std::memcmp(want.Bytes(), got.Bytes(), 6) != 0) {
        std::uint64_t w = 0, g = 0;
        std::memcpy(&w, want.Bytes(), 6);
        std::memcpy(&g, got.Bytes(), 6);
        ADD_FAILURE() << Hex(v) << ": " << std::hex << g << ", Real::FromExtended gives " << w;
        return false;
    }
    return true;
}

TEST(RealBits, NarrowingMatchesRealForRandomPatterns) {
    for (X87Bits v : EdgeValues())
        if (!NarrowsLikeReal(v)) return;
    OperandSource source(31);
    for (long k = 0; k < SweepCount(1000000); ++k) {
        if (!NarrowsLikeReal(source.AnyPattern())) return;
        if (!NarrowsLikeReal(source.Canonical())) return;
        if (!NarrowsLikeReal(source.NearOne())) return;
    }
}

// The 24 bits below the 40 kept ones decide the rounding; bits 41 to 53 and
// 54 to 64 are varied separately (a conversion through double must not round
// twice), at every exponent from below Real's range to above it.
TEST(RealBits, NarrowingMatchesRealAtEveryRoundingEdge) {
    const std::uint32_t lowPatterns[] = {
        0x000000, 0x000001, 0x7FFFFF, 0x800000, 0x800001, 0xFFFFFF, 0xFFFFFE, 0x7FF800,
        0x7FF7FF, 0x7FFBFF, 0x7FFC00, 0x7FFC01, 0x7FF400, 0xFFF800, 0xFFF7FF, 0xFFFC00,
        0x800400, 0x8003FF, 0x000400, 0x0003FF, 0x000800, 0x3FFFFF, 0x400000, 0xC00000,
    };
    std::mt19937_64 gen(32);
    std::vector<std::uint64_t> highs = {0, (std::uint64_t{1} << 39) - 1, 1, (std::uint64_t{1} << 39) - 2};
    for (int k = 0; k < 40; ++k) highs.push_back(gen() & ((std::uint64_t{1} << 39) - 1));
    for (int power = -140; power <= 140; ++power)
        for (std::uint64_t high : highs)
            for (std::uint32_t low : lowPatterns)
                for (bool negative : {false, true})
                    if (!NarrowsLikeReal(PowerOfTwo(power, (std::uint64_t{1} << 63) | (high << 24) | low, negative)))
                        return;
}

TEST(RealBits, WideningMatchesReal) {
    std::mt19937_64 gen(33);
    for (int e = 0; e < 256; ++e) {
        for (int k = 0; k < SweepCount(4000); ++k) {
            std::uint8_t bytes[6];
            const std::uint64_t raw = (gen() << 8) | static_cast<std::uint64_t>(e);
            std::memcpy(bytes, &raw, 6);
            const Real r = Real::FromBytes(bytes);
            ASSERT_EQ(BitsFromReal(r), BitsOf(Opaque(r.ToExtended())))
                << "exponent " << e << ", pattern " << std::hex << raw;
            // And back: a Real survives the round trip (the sign of zero aside).
            if (e != 0) {
                const Real back = RealFromBits(BitsFromReal(r));
                ASSERT_EQ(std::memcmp(back.Bytes(), bytes, 6), 0) << std::hex << raw;
            }
        }
    }
}

}  // namespace
