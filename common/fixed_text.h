#pragma once

#include <string>

#include "common/real.h"

// Fixed-point text of a value: a minus sign for a negative value, at least one
// digit before the point and exactly `decimals` after it, right-aligned in at
// least `width` characters. The value is first taken to 18 significant digits,
// then rounded to `decimals` places with a first dropped digit of 5 or more
// rounding the magnitude up; a negative value that rounds to zero keeps its sign.
std::string FixedText(Extended value, int width, int decimals);

// The same text by way of the C library's decimal conversion. It is part of
// FixedText, which takes it where its exact integer path does not fit; it is
// offered here because it is also the plain form that the tests hold the
// integer path against.
std::string FixedTextFromDecimalString(Extended value, int width, int decimals);
