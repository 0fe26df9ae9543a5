// Sine and cosine of an 80-bit extended argument, correctly rounded to the
// 80-bit format (to nearest, ties to even), in integer arithmetic only: the
// same bits on every platform, whatever its C library or its long double.
//
// Every finite argument is reduced exactly (|x| up to the largest finite
// 80-bit value), and the result is the 80-bit value nearest to the true sine
// or cosine. Special operands follow the x87 unit:
//   sin(+-0) = +-0, cos(+-0) = 1; denormals and |x| < 2^-32 give sin x = x and
//   cos x = 1 (which is what rounding the true values gives);
//   infinities and invalid encodings (unnormals, pseudo-infinities,
//   pseudo-NaNs) give the default NaN (sign set, significand
//   0xC000000000000000, exponent 0x7FFF); a NaN comes back quieted
//   (significand bit 62 set), sign and payload kept;
//   a pseudo-denormal (exponent 0 with the leading bit set) counts as the
//   value it stands for and comes back with exponent 1.
#pragma once

#include "common/x87_bits.h"

X87Bits SineBits(X87Bits x);
X87Bits CosineBits(X87Bits x);

struct X87SineCosine {
    X87Bits sine;
    X87Bits cosine;
};

// Both at once, for about the price of one.
X87SineCosine SineCosineBits(X87Bits x);
