// Extended: the 80-bit x87 format (64-bit significand, each operation rounded
// to nearest with ties to even) in which every expression outside the
// transform is evaluated. One type name for the whole program: the native
// long double where it is that format (x86-64 with g++, the fastest), else the
// program's own integer implementation (FT_SOFT_EXTENDED). Nothing outside this
// room needs to know which: the functions below serve both, and none of them
// takes its result from the platform's C library.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "common/x87_bits.h"

#if FT_SOFT_EXTENDED
#include "common/soft_extended.h"
using Extended = SoftExtended;
#else
#include "common/x87_native.h"
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64 && std::numeric_limits<Extended>::radix == 2,
              "without FT_SOFT_EXTENDED, long double must be the 80-bit format with a 64-bit significand");
#endif

// The value's fields (BitsOf, from the type's own header), and a value from its
// fields.
inline Extended FromBits(X87Bits b) {
#if FT_SOFT_EXTENDED
    return SoftExtended(b);
#else
    return NativeFromBits(b);
#endif
}

// Sine and cosine correctly rounded to the 80-bit format.
Extended Sin(Extended x);
Extended Cos(Extended x);

// The square root, correctly rounded (the hardware's, or SoftExtended's own).
#if !FT_SOFT_EXTENDED
inline Extended Sqrt(Extended x) { return std::sqrt(x); }
#endif

// The value cut toward zero to a whole number; values beyond the 32-bit range
// give that range's nearer end, NaN gives 0.
std::int32_t Truncate(Extended x);

// The 80-bit values nearest to pi, two pi and 0.01.
inline const Extended Pi = FromBits({0xC90FDAA22168C235ull, 0x4000});
inline const Extended TwoPi = FromBits({0xC90FDAA22168C235ull, 0x4001});
inline const Extended Hundredth = FromBits({0xA3D70A3D70A3D70Aull, 0x3FF8});
