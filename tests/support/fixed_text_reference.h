// The fixed-point text and the 18 significant digits by way of the C
// library's decimal conversion of a long double (%Le): the reference against
// which FixedText, which works on the bits, is checked. Only where long
// double is the x87 format.
#pragma once

#include <string>

#include "common/fixed_text_bits.h"

std::string ReferenceFixedText(long double value, int width, int decimals);

// False for zeros and for values that are not finite.
bool ReferenceSignificantDigits(long double value, SignificantDigits& out);
