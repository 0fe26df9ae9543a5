// Fixed-point text of an 80-bit value given as its bits, computed exactly
// with integer arithmetic; the same text for a native long double and for a
// SoftExtended.
#pragma once

#include <cstdint>
#include <string>

#include "common/x87_bits.h"

// The 18 significant decimal digits of a finite nonzero value's magnitude,
// correctly rounded with ties to even (as the C library's %.17Le prints
// them): the magnitude is digits * 10^(exponent10 - 17) to that precision,
// with 10^17 <= digits < 10^18.
struct SignificantDigits {
    std::uint64_t digits;
    int exponent10;
};

// False for zeros, infinities, NaNs and the invalid encodings (unnormals,
// pseudo-infinities, pseudo-NaNs); a pseudo-denormal has its value.
bool SignificantDigitsOf(X87Bits value, SignificantDigits& out);

// A minus sign for a negative nonzero value, at least one digit before the
// point and exactly `decimals` after it (none for decimals <= 0), right-aligned
// in at least `width` characters. The value is first taken to 18 significant
// digits, then rounded to `decimals` places, a first dropped digit of 5 or
// more rounding the magnitude up; a negative value that rounds to zero keeps
// its sign. Infinities give "INF" and "-INF", NaNs and the invalid encodings
// "NAN".
std::string FixedTextFromBits(X87Bits value, int width, int decimals);
