/*
 * Checks SoftExtended's conversions in two layers: hand-written patterns and round trips that run
 * on every machine, then, under FT_NATIVE_X87, random operands converted both in software and by
 * the processor. Floating-point results are compared as bit patterns rather than values, so the
 * sign of a zero and the payload of a NaN count. In the native layer operands pass through Opaque
 * or OpaqueInteger before the hardware converts them; without that the compiler could do the
 * conversion itself. Integer truncation is compared with the hardware only where C++ defines the
 * result.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/soft_extended.h"
#include "common/x87_native.h"
#include "tests/support/x87_operands.h"

// Conversions of SoftExtended to and from integers and doubles. Rounding to
// double by its rules on every machine; where long double is the x87 format,
// every conversion bit for bit against the hardware's.

namespace {

// The integer bit of the 80-bit significand, which this format stores explicitly; every normal
// value has it set.
constexpr std::uint64_t Top = std::uint64_t{1} << 63;
// A full significand, one unit short of the next power of two, so rounding it to fewer bits
// carries into the exponent.
constexpr std::uint64_t Ones = ~std::uint64_t{0};

// Patterns tell -0 from +0 and let NaNs be compared, neither of which == on doubles can do.
std::uint64_t DoubleBits(SoftExtended v) { return __builtin_bit_cast(std::uint64_t, v.ToDouble()); }

#ifdef FT_NATIVE_X87
// Values pass through memory the compiler cannot see into, so that the
// hardware converts them at run time.
long double Opaque(long double v) {
    // The empty asm claims to read and rewrite v in memory, so the compiler must store and reload
    // it and can assume nothing about its value afterwards.
    asm volatile("" : "+m"(v));
    return v;
}

// Also used for doubles, despite the name: the trip through memory leaves exactly the 64 stored
// bits to compare.
template <class T>
T OpaqueInteger(T v) {
    asm volatile("" : "+m"(v));
    return v;
}
#endif

TEST(SoftExtendedConversionPortable, RoundingToDoubleFollowsTheRules) {
    struct Case {
        const char* what;
        X87Bits value;
        std::uint64_t expected;
    };
    // A double keeps 53 of the 64 significand bits, so bit 11 is the last one kept and bit 10 is
    // half a unit. 1 << 10 is therefore a tie above an even last bit and goes down, while 3 << 10
    // is a tie above an odd one and goes up to ...02. Among the denormals the unit is fixed at
    // 2^-1074: 0xA000000000000000 at power -1073 is 1.25 * 2^-1073, or 2.5 units, and ties to 2.
    const Case cases[] = {
        {"1", PowerOfTwo(0), 0x3FF0000000000000u},
        {"a tie goes to even, down", PowerOfTwo(0, Top | (1u << 10)), 0x3FF0000000000000u},
        {"a tie goes to even, up", PowerOfTwo(0, Top | (3u << 10)), 0x3FF0000000000002u},
        {"above a tie", PowerOfTwo(0, Top | (1u << 10) | 1), 0x3FF0000000000001u},
        {"below a tie", PowerOfTwo(0, Top | ((1u << 10) - 1), true), 0xBFF0000000000000u},
        {"carry into the exponent", PowerOfTwo(0, Ones), 0x4000000000000000u},
        {"tie below the least denormal goes to zero", PowerOfTwo(-1075), 0},
        {"above it, the least denormal", PowerOfTwo(-1075, Top + 1), 1},
        {"three quarters of the least denormal", PowerOfTwo(-1075, 0xC000000000000000u, true), 0x8000000000000001u},
        {"a denormal tie goes to even", PowerOfTwo(-1073, 0xA000000000000000u), 2},
        {"rounding up into the least normal double", PowerOfTwo(-1023, Ones), 0x0010000000000000u},
        {"far below the doubles", PowerOfTwo(-5000, Top, true), 0x8000000000000000u},
        {"80-bit denormal", Pattern(0x0000, 12345), 0},
        {"the largest double", PowerOfTwo(1023, Ones << 11), 0x7FEFFFFFFFFFFFFFu},
        {"a tie above the largest double overflows", PowerOfTwo(1023, Ones << 10), 0x7FF0000000000000u},
        {"below that tie", PowerOfTwo(1023, (Ones << 11) | ((1u << 10) - 1)), 0x7FEFFFFFFFFFFFFFu},
        {"far above the doubles", Pattern(0xfffe, Ones), 0xFFF0000000000000u},
        {"-0", Pattern(0x8000, 0), 0x8000000000000000u},
        {"infinity", Pattern(0xffff, Top), 0xFFF0000000000000u},
        {"NaN: its significand cut", Pattern(0x7fff, 0xC123456789ABCDEFu), 0x7FF82468ACF13579u},
        {"signalling NaN: quieted", Pattern(0xffff, 0x8000000000000800u), 0xFFF8000000000001u},
        {"invalid operand: the default NaN", Pattern(0x4000, 0x4000000000000000u), 0xFFF8000000000000u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DoubleBits(SoftExtended(c.value)), c.expected) << c.what;
#ifdef FT_NATIVE_X87
        // Asking the hardware for the same cases checks the expected column itself.
        const double native = OpaqueInteger(static_cast<double>(Opaque(NativeFromBits(c.value))));
        EXPECT_EQ(__builtin_bit_cast(std::uint64_t, native), c.expected) << "the hardware, " << c.what;
#endif
    }
}

TEST(SoftExtendedConversionPortable, DoublesAndIntegersRoundTrip) {
    OperandSource source(21);
    for (long k = 0; k < SweepCount(1000000); ++k) {
        const std::uint64_t bits = source.Next();
        const double d = __builtin_bit_cast(double, bits);
        // The shift drops the sign and exponent, leaving the fraction: an all-ones exponent is a
        // NaN only if the fraction is not zero.
        const bool nan = (bits & 0x7FF0000000000000u) == 0x7FF0000000000000u && (bits << 12) != 0;
        // Widening is exact and narrowing gives the double back (a NaN quieted).
        const std::uint64_t back = __builtin_bit_cast(std::uint64_t, static_cast<double>(SoftExtended(d)));
        ASSERT_EQ(back, nan ? bits | (std::uint64_t{1} << 51) : bits);
        // The arithmetic shift by 0 to 63 keeps the sign and spreads the magnitudes over all bit
        // lengths; unshifted random values would nearly all be huge.
        const auto i = static_cast<std::int64_t>(source.Next()) >> (source.Next() % 64);
        ASSERT_EQ(SoftExtended(i).TruncToInt64(), i);
        const auto i32 = static_cast<std::int32_t>(i);
        ASSERT_EQ(SoftExtended(i32).TruncToInt32(), i32);
        // Integers above 2^53 need the 64-bit significand: one more than a
        // double-sized integer is kept.
        const std::uint64_t u = source.Next() | Top;
        // u is at least 2^63, where neighbouring doubles lie 2048 apart; were either operand
        // rounded to 53 bits, the difference would come out as 0 or a large step instead of 1.
        ASSERT_EQ((SoftExtended(u) - SoftExtended(u - 1)).Bits(), SoftExtended(1).Bits()) << u;
    }
}

#ifdef FT_NATIVE_X87

TEST(SoftExtendedConversionNative, IntegersConvertAsOnTheHardware) {
    OperandSource source(22);
    std::vector<std::uint64_t> patterns = {0,      1,      Ones,        Top,         Top - 1,     Top + 1,     0xFFFF,
                                           0x8000, 0x7FFF, 0x80000000u, 0x7FFFFFFFu, 0xFFFFFFFFu, 0x100000000u};
    for (long k = 0; k < SweepCount(500000); ++k) patterns.push_back(source.Next() >> (source.Next() % 64));
    for (std::uint64_t p : patterns) {
        // The casts keep the low bits, so one pattern tests several values: 0x8000 is -32768 as
        // int16 but 32768 as int32.
        const auto i16 = static_cast<std::int16_t>(p);
        const auto i32 = static_cast<std::int32_t>(p);
        const auto i64 = static_cast<std::int64_t>(p);
        ASSERT_EQ(SoftExtended(i16).Bits(), BitsOf(Opaque(OpaqueInteger(i16)))) << i16;
        ASSERT_EQ(SoftExtended(i32).Bits(), BitsOf(Opaque(OpaqueInteger(i32)))) << i32;
        ASSERT_EQ(SoftExtended(i64).Bits(), BitsOf(Opaque(OpaqueInteger(i64)))) << i64;
        ASSERT_EQ(SoftExtended(p).Bits(), BitsOf(Opaque(OpaqueInteger(p)))) << p;
        // Negating in unsigned arithmetic is defined for every p, including 2^63, whose signed
        // negation would overflow. It also supplies the small negative numbers that right-shifted
        // patterns lack.
        const auto negated = static_cast<std::int64_t>(0 - p);
        ASSERT_EQ(SoftExtended(negated).Bits(), BitsOf(Opaque(OpaqueInteger(negated)))) << negated;
    }
}

TEST(SoftExtendedConversionNative, DoublesConvertAsOnTheHardware) {
    OperandSource source(23);
    for (long k = 0; k < SweepCount(1000000); ++k) {
        std::uint64_t bits = source.Next();
        if (k % 4 == 1) bits &= 0x800FFFFFFFFFFFFFu;  // denormals and zeros
        if (k % 4 == 2) bits |= 0x7FF0000000000000u;  // infinities and NaNs
        // Keeps the sign, the exponent and the lowest fraction bit: powers of two and their next
        // neighbours, at random exponents.
        if (k % 8 == 3) bits &= 0xFFF0000000000001u;
        const double d = __builtin_bit_cast(double, bits);
        ASSERT_EQ(SoftExtended(d).Bits(), BitsOf(Opaque(static_cast<long double>(OpaqueInteger(d)))))
            << std::hex << bits;
    }
}

// Truncation within the integer's range; outside it the hardware's result is
// undefined behaviour in C++ and ours is the documented saturation.
void ExpectSameNarrowing(X87Bits v) {
    const long double x = Opaque(NativeFromBits(v));
    const SoftExtended s(v);
    ASSERT_EQ(DoubleBits(s), __builtin_bit_cast(std::uint64_t, OpaqueInteger(static_cast<double>(x)))) << Hex(v);
    // x == x is false for a NaN. Both bounds are exclusive, so -2^63 itself is not compared here.
    if (x == x && x > -0x1p63L && x < 0x1p63L) {
        ASSERT_EQ(s.TruncToInt64(), OpaqueInteger(static_cast<std::int64_t>(x))) << Hex(v);
    }
    // The lower bound is -2^31 - 1 because truncation goes toward zero: -2147483648.5 still
    // becomes -2147483648, which fits.
    if (x == x && x > -0x1p31L - 1 && x < 0x1p31L) {
        ASSERT_EQ(s.TruncToInt32(), OpaqueInteger(static_cast<std::int32_t>(x))) << Hex(v);
    }
}

TEST(SoftExtendedConversionNative, NarrowingMatchesTheHardware) {
    for (X87Bits v : EdgeValues()) ExpectSameNarrowing(v);
    OperandSource source(24);
    for (long k = 0; k < SweepCount(500000); ++k) {
        ExpectSameNarrowing(source.AnyPattern());
        ExpectSameNarrowing(source.Canonical());
        ExpectSameNarrowing(source.NearOne());
        // Near the double's rounding edges: the 11 dropped bits around one
        // half, at exponents around the double's denormals and its overflow,
        // and values around the integer limits.
        const std::uint64_t sig = ((source.Next() | Top) & ~std::uint64_t{0x7ff}) + 0x400 +
                                  static_cast<std::uint64_t>(static_cast<int>(source.Next() % 3) - 1);
        const int edges[] = {-1022, -1074, -1075, -1076, -1050, 1023, 1024, 62, 63, 30, 31};
        // The modulus 11 is the number of entries in edges and must change with it. The last term
        // moves the power by -1, 0 or 1, so both sides of each edge are met.
        const int power = edges[source.Next() % 11] + static_cast<int>(source.Next() % 3) - 1;
        ExpectSameNarrowing(PowerOfTwo(power, sig, source.Next() & 1));
        ExpectSameNarrowing(PowerOfTwo(power, source.Next() | Top, source.Next() & 1));
    }
}

#endif  // FT_NATIVE_X87

}  // namespace
