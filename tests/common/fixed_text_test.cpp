#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "common/fixed_text.h"
#include "common/x87_native.h"
#include "tests/support/fixed_text_reference.h"
#include "tests/support/x87_operands.h"

namespace {

struct Case {
    Extended value;
    int width;
    int decimals;
    const char* text;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << testing::PrintToString(static_cast<double>(c.value)) + " " + std::to_string(c.width) + ":" +
               std::to_string(c.decimals);
}

class FixedTextCase : public testing::TestWithParam<Case> {};

TEST_P(FixedTextCase, Text) {
    const Case& c = GetParam();
    EXPECT_EQ(FixedText(c.value, c.width, c.decimals), c.text);
}

INSTANTIATE_TEST_SUITE_P(Labels, FixedTextCase,
                         testing::Values(Case{0.0L, 5, 2, " 0.00"}, Case{-0.0L, 5, 2, " 0.00"},
                                         Case{17.0667L, 5, 2, "17.07"}, Case{256.0L, 5, 2, "256.00"},
                                         Case{-1.0L, 5, 2, "-1.00"}, Case{3.0L / 15, 5, 2, " 0.20"},
                                         Case{-1.0L + 14 * (2.0L / 15), 5, 2, " 0.87"},
                                         Case{-1.0L + 7 * (2.0L / 15), 5, 2, "-0.07"}, Case{5.0L, 5, 2, " 5.00"},
                                         Case{-5.0L, 5, 2, "-5.00"}));

INSTANTIATE_TEST_SUITE_P(Samples, FixedTextCase,
                         testing::Values(Case{0.30901699437494742410L, 5, 3, "0.309"},
                                         Case{-0.58778525229247312917L, 5, 3, "-0.588"}, Case{1.0L, 5, 3, "1.000"},
                                         Case{0.0004L, 5, 3, "0.000"}, Case{0.9996L, 5, 3, "1.000"},
                                         Case{9.9996L, 5, 3, "10.000"}, Case{123456.789L, 5, 3, "123456.789"}));

INSTANTIATE_TEST_SUITE_P(Rounding, FixedTextCase,
                         testing::Values(
                             // A negative value that rounds to zero keeps its sign.
                             Case{-0.004L, 5, 2, "-0.00"}, Case{-0.0004L, 5, 3, "-0.000"}, Case{-1e-30L, 5, 2, "-0.00"},
                             // The first dropped digit decides: 5 or more rounds the magnitude up.
                             Case{0.125L, 5, 2, " 0.13"}, Case{-0.125L, 5, 2, "-0.13"}, Case{0.005L, 5, 2, " 0.01"},
                             Case{0.0049L, 5, 2, " 0.00"},
                             // 2.675 is held as 2.67499999999999999986...; at 18 significant digits
                             // it is 2.67500000000000000, which rounds up.
                             Case{2.675L, 5, 2, " 2.68"},
                             // Far below the last decimal, and long numbers that take their room.
                             Case{1e-30L, 5, 2, " 0.00"}, Case{1e20L, 5, 2, "100000000000000000000.00"},
                             Case{123456789012345678901.0L, 1, 0, "123456789012345679000"}, Case{0.5L, 1, 0, "1"},
                             Case{0.49L, 1, 0, "0"}, Case{7.0L, 8, 1, "     7.0"}));

TEST(FixedText, SignificantDigitsAreTakenBeforeTheDecimals) {
    // 0.1449999999999999999 has 19 nines' worth of digits: at 18 significant
    // digits it becomes 0.145000000000000000 and then rounds to 0.15.
    EXPECT_EQ(FixedText(0.14499999999999999999L, 4, 2), "0.15");
    EXPECT_EQ(FixedText(0.144999999999999L, 4, 2), "0.14");
}

TEST(FixedText, AgreesWithTheDecimalConversionOfTheCLibrary) {
    std::mt19937_64 rng(2024);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> scale(-25, 25);
    for (long k = 0; k < SweepCount(300000); ++k) {
        // Random values of every magnitude, and values on and next to ties of
        // the last decimal.
        Extended v = static_cast<Extended>(unit(rng)) * std::pow(10.0L, scale(rng));
        if (k % 3 == 1) v = std::nearbyint(v * 1000.0L) / 1000.0L + 0.0005L;
        if (k % 3 == 2) v = std::nextafter(std::nearbyint(v * 100.0L) / 100.0L + 0.005L, 0.0L);
        for (int d : {0, 2, 3}) {
            ASSERT_EQ(FixedText(v, 5, d), ReferenceFixedText(v, 5, d)) << static_cast<double>(v) << " " << d;
        }
    }
}

// The 18 significant digits of any finite value, from the least denormal to
// the largest value, against the C library's.
TEST(FixedText, SignificantDigitsAgreeWithTheCLibraryOverTheWholeRange) {
    OperandSource source(41);
    for (long k = 0; k < SweepCount(200000); ++k) {
        X87Bits v = source.Canonical();
        if ((v.signExponent & 0x7fff) == 0x7fff) continue;
        SignificantDigits got{};
        SignificantDigits want{};
        const bool ok = SignificantDigitsOf(v, got);
        ASSERT_EQ(ok, ReferenceSignificantDigits(NativeFromBits(v), want)) << Hex(v);
        if (!ok) continue;
        ASSERT_EQ(got.digits, want.digits) << Hex(v);
        ASSERT_EQ(got.exponent10, want.exponent10) << Hex(v);
    }
}

// Values whose decimal expansion continues, after 18 digits, with exactly a
// 5: v = o 2^(k - 18) for an odd o such that v has 18 digits before the tie
// (k >= 17), or o 5^(17 - k) has (k < 17). With them their neighbours one
// unit of the last place away.
TEST(FixedText, TiesOfTheEighteenthDigitGoToEvenAsInTheCLibrary) {
    OperandSource source(42);
    for (long n = 0; n < SweepCount(60000); ++n) {
        const int k = -7 + static_cast<int>(source.Next() % 26);  // the decimal exponent, -7 .. 18
        // 2R + 1 = o * 5^(17 - k) with 10^17 <= R < 10^18, or o = 2R + 1 times 5^(k - 17).
        unsigned __int128 low = 2 * static_cast<unsigned __int128>(100000000000000000u);
        unsigned __int128 high = 10 * low;
        unsigned __int128 scale = 1;
        for (int j = k; j < 17; ++j) scale *= 5;
        low /= scale;
        high /= scale;
        if (high <= low + 2) continue;
        std::uint64_t o =
            static_cast<std::uint64_t>(low + 1 + source.Next() % static_cast<std::uint64_t>(high - low - 1)) | 1;
        if (k > 17) o *= 5;  // v = (2R + 1) * 5
        const int lz = std::countl_zero(o);
        // v = o * 2^(k - 18): o's leading bit at 63 - lz.
        const X87Bits tie = PowerOfTwo(k - 18 + 63 - lz, o << lz, source.Next() & 1);
        for (int step = -1; step <= 1; ++step) {
            const X87Bits v{tie.significand + static_cast<std::uint64_t>(step), tie.signExponent};
            SignificantDigits got{};
            SignificantDigits want{};
            ASSERT_TRUE(SignificantDigitsOf(v, got));
            ASSERT_TRUE(ReferenceSignificantDigits(NativeFromBits(v), want));
            ASSERT_EQ(got.digits, want.digits) << Hex(v);
            ASSERT_EQ(got.exponent10, want.exponent10) << Hex(v);
            const int decimals = static_cast<int>(source.Next() % 13);
            ASSERT_EQ(FixedTextFromBits(v, 6, decimals), ReferenceFixedText(NativeFromBits(v), 6, decimals)) << Hex(v);
        }
    }
}

// The whole text from the bits: random values over the whole range, and the
// program's range, with 0 to 12 decimals; values on ties of the last decimal.
TEST(FixedText, TextFromTheBitsAgreesWithTheCLibrary) {
    OperandSource source(43);
    for (long k = 0; k < SweepCount(300000); ++k) {
        X87Bits v = k % 16 == 0 ? source.Canonical() : source.NearOne();
        const int decimals = static_cast<int>(source.Next() % 13);
        if (k % 4 == 1) {
            // (m + 1/2) 10^-decimals, rounded to 80 bits: a tie of the last
            // decimal once taken to 18 digits.
            const long double m = static_cast<long double>(source.Next() % 2000000) - 1000000.0L;
            v = BitsOf((m + 0.5L) / std::pow(10.0L, decimals));
        }
        const int width = static_cast<int>(source.Next() % 12);
        ASSERT_EQ(FixedTextFromBits(v, width, decimals), ReferenceFixedText(NativeFromBits(v), width, decimals))
            << Hex(v) << " " << decimals;
    }
}

}  // namespace
