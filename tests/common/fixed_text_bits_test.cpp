#include <gtest/gtest.h>

#include <string>

#include "common/fixed_text_bits.h"
#include "common/soft_extended.h"
#include "tests/support/x87_operands.h"

// The fixed-point text of known bit patterns, with no native 80-bit
// arithmetic needed: the decimal digits come from the bits alone.

namespace {

TEST(FixedTextBits, KnownPatterns) {
    struct Case {
        X87Bits value;
        int width;
        int decimals;
        std::string text;  // empty: see below
    };
    const Case cases[] = {
        {SoftExtended(PiBits).Bits(), 6, 4, "3.1416"},
        {SoftExtended(PiBits).Bits(), 1, 17, "3.14159265358979324"},  // 18 digits, then zeros
        {SoftExtended(PiBits).Bits(), 1, 20, "3.14159265358979324000"},
        {(-SoftExtended(TwoPiBits)).Bits(), 8, 2, "   -6.28"},
        {SoftExtended(HundredthBits).Bits(), 5, 2, " 0.01"},
        {SoftExtended(HundredthBits).Bits(), 1, 3, "0.010"},
        {(SoftExtended(HundredthBits) * -0.4).Bits(), 5, 2, "-0.00"},  // keeps its sign
        {Pattern(0x8000, 0), 5, 2, " 0.00"},                           // -0 does not
        {SoftExtended(0.125).Bits(), 1, 2, "0.13"},                    // the first dropped digit is 5
        {(SoftExtended(2) / 3).Bits(), 1, 0, "1"},
        {SoftExtended(1e20).Bits(), 1, 1, "100000000000000000000.0"},
        {SoftExtended(1.5e-300).Bits(), 1, 301, std::string("0.") + std::string(299, '0') + "15"},
        {Pattern(0x0000, 1), 1, 2, "0.00"},              // the least denormal
        {Pattern(0x7ffe, ~std::uint64_t{0}), 1, 0, ""},  // the largest value: 4933 digits
        {Pattern(0x7fff, std::uint64_t{1} << 63), 5, 2, "  INF"},
        {Pattern(0xffff, std::uint64_t{1} << 63), 1, 2, "-INF"},
        {Pattern(0xffff, 0xC000000000000000u), 4, 2, " NAN"},
        {Pattern(0x3fff, 0x4000000000000000u), 1, 2, "NAN"},      // an unnormal is invalid
        {Pattern(0x0000, std::uint64_t{1} << 63), 1, 2, "0.00"},  // a pseudo-denormal is its tiny value
    };
    for (const Case& c : cases) {
        const std::string text = FixedTextFromBits(c.value, c.width, c.decimals);
        if (!c.text.empty()) {
            EXPECT_EQ(text, c.text) << Hex(c.value);
        } else {
            EXPECT_EQ(text.size(), 4933u);
            EXPECT_EQ(text.substr(0, 18), "118973149535723177");
            EXPECT_EQ(text.find_first_not_of('0', 18), std::string::npos);
        }
    }
}

TEST(FixedTextBits, SignificantDigitsOfKnownPatterns) {
    struct Case {
        X87Bits value;
        std::uint64_t digits;
        int exponent10;
    };
    const Case cases[] = {
        {SoftExtended(PiBits).Bits(), 314159265358979324u, 0},
        {SoftExtended(1).Bits(), 100000000000000000u, 0},
        {SoftExtended(0.1).Bits(), 100000000000000006u, -1},  // the double 0.1000000000000000055511...
        {Pattern(0x0000, 1), 364519953188247460u, -4951},     // the least denormal, 3.6451995318824746025e-4951
        {Pattern(0x7ffe, ~std::uint64_t{0}), 118973149535723177u, 4932},
        {SoftExtended(std::uint64_t{999999999999999999u}).Bits(), 999999999999999999u, 17},
        {SoftExtended(std::uint64_t{9999999999999999995u}).Bits(), 100000000000000000u, 19},  // rounds up to 10^19
        {SoftExtended(std::uint64_t{9999999999999999985u}).Bits(), 999999999999999998u, 18},  // a tie goes to even
    };
    for (const Case& c : cases) {
        SignificantDigits d{};
        ASSERT_TRUE(SignificantDigitsOf(c.value, d)) << Hex(c.value);
        EXPECT_EQ(d.digits, c.digits) << Hex(c.value);
        EXPECT_EQ(d.exponent10, c.exponent10) << Hex(c.value);
    }
    SignificantDigits d{};
    EXPECT_FALSE(SignificantDigitsOf(Pattern(0x8000, 0), d));
    EXPECT_FALSE(SignificantDigitsOf(Pattern(0x7fff, std::uint64_t{1} << 63), d));
}

}  // namespace
