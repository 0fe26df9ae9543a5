#pragma once

#include <string>

#include "common/extended.h"
#include "common/fixed_text_bits.h"

// Fixed-point text of a value: a minus sign for a negative value, at least one
// digit before the point and exactly `decimals` after it, right-aligned in at
// least `width` characters. The value is first taken to 18 significant digits,
// then rounded to `decimals` places with a first dropped digit of 5 or more
// rounding the magnitude up; a negative value that rounds to zero keeps its sign.
// Computed on the value's 80-bit pattern (see FixedTextFromBits), whichever
// type Extended is.
inline std::string FixedText(Extended value, int width, int decimals) {
    return FixedTextFromBits(BitsOf(value), width, decimals);
}
