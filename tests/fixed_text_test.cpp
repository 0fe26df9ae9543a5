#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "common/fixed_text.h"

namespace {

struct Case {
    Extended value;
    int width;
    int decimals;
    const char* text;
};

void PrintTo(const Case& c, std::ostream* os) { *os << testing::PrintToString(static_cast<double>(c.value)) + " " + std::to_string(c.width) + ":" + std::to_string(c.decimals); }

class FixedTextCase : public testing::TestWithParam<Case> {};

TEST_P(FixedTextCase, Text) {
    const Case& c = GetParam();
    EXPECT_EQ(FixedText(c.value, c.width, c.decimals), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, FixedTextCase,
    testing::Values(Case{0.0L, 5, 2, " 0.00"}, Case{-0.0L, 5, 2, " 0.00"}, Case{17.0667L, 5, 2, "17.07"},
                    Case{256.0L, 5, 2, "256.00"}, Case{-1.0L, 5, 2, "-1.00"}, Case{3.0L / 15, 5, 2, " 0.20"},
                    Case{-1.0L + 14 * (2.0L / 15), 5, 2, " 0.87"}, Case{-1.0L + 7 * (2.0L / 15), 5, 2, "-0.07"},
                    Case{5.0L, 5, 2, " 5.00"}, Case{-5.0L, 5, 2, "-5.00"}));

INSTANTIATE_TEST_SUITE_P(
    Samples, FixedTextCase,
    testing::Values(Case{0.30901699437494742410L, 5, 3, "0.309"}, Case{-0.58778525229247312917L, 5, 3, "-0.588"},
                    Case{1.0L, 5, 3, "1.000"}, Case{0.0004L, 5, 3, "0.000"}, Case{0.9996L, 5, 3, "1.000"},
                    Case{9.9996L, 5, 3, "10.000"}, Case{123456.789L, 5, 3, "123456.789"}));

INSTANTIATE_TEST_SUITE_P(
    Rounding, FixedTextCase,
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

TEST(FixedText, IntegerPathAgreesWithTheDecimalStringPath) {
    std::mt19937_64 rng(2024);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> scale(-25, 25);
    for (int k = 0; k < 300000; ++k) {
        // Random values of every magnitude, and values on and next to ties of
        // the last decimal.
        Extended v = static_cast<Extended>(unit(rng)) * std::pow(10.0L, scale(rng));
        if (k % 3 == 1) v = std::nearbyint(v * 1000.0L) / 1000.0L + 0.0005L;
        if (k % 3 == 2) v = std::nextafter(std::nearbyint(v * 100.0L) / 100.0L + 0.005L, 0.0L);
        for (int d : {0, 2, 3}) {
            ASSERT_EQ(FixedText(v, 5, d), FixedTextFromDecimalString(v, 5, d)) << static_cast<double>(v) << " " << d;
        }
    }
}

}  // namespace
