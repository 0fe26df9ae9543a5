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

// Both at once, remembered for the last few hundred arguments: for the
// transform, whose every call of one length meets the same angles. Fast path
// of Sin and Cos (pure functions, so the same bits);
// ExtendedSine.RememberedSineCosineIsSinAndCos proves them equal.
struct SineCosine {
    Extended sine, cosine;
};
SineCosine RememberedSineCosine(Extended x);

// The value cut toward zero to a whole number; values beyond the 32-bit range
// give that range's nearer end, NaN gives 0.
inline std::int32_t Truncate(Extended x) {
#if FT_SOFT_EXTENDED
    return x.TruncToInt32();
#else
    if (x != x) return 0;
    if (x >= 2147483647.0L) return INT32_MAX;
    if (x <= -2147483648.0L) return INT32_MIN;
    // The nearest double cut toward zero is the whole number or one next to
    // it; comparing in Extended settles it. Cutting the long double itself
    // switches the x87 rounding mode twice, three times as slow. Plain form:
    // that cut; ExtendedTruncate.CutsTowardZero holds this to it.
    std::int64_t t = static_cast<std::int64_t>(static_cast<double>(x));
    if (x >= 0 ? t > x : t < x) t += x >= 0 ? -1 : 1;
    return static_cast<std::int32_t>(t);
#endif
}

// The 80-bit values nearest to pi, two pi and 0.01.
inline const Extended Pi = FromBits(PiBits);
inline const Extended TwoPi = FromBits(TwoPiBits);
inline const Extended Hundredth = FromBits(HundredthBits);
