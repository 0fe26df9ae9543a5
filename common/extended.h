// Extended: the 80-bit x87 format (64-bit significand, each operation rounded
// to nearest with ties to even) in which every expression outside the
// transform is evaluated. One type name for the whole program: the native
// long double where it is that format (x86-64 with g++, the fastest), else the
// program's own integer implementation (FT_SOFT_EXTENDED). Nothing outside this
// room needs to know which: the functions below serve both, and none of them
// takes its result from the platform's C library.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#include "common/x87_bits.h"

#if FT_SOFT_EXTENDED
#include "common/soft_extended.h"
using Extended = SoftExtended;
#else
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64 && std::numeric_limits<Extended>::radix == 2,
              "without FT_SOFT_EXTENDED, long double must be the 80-bit format with a 64-bit significand");
#endif

// The value's fields, and a value from its fields.
inline X87Bits BitsOf(Extended v) {
#if FT_SOFT_EXTENDED
    return v.Bits();
#else
    unsigned char raw[sizeof(Extended)];
    std::memcpy(raw, &v, sizeof raw);
    X87Bits b;
    std::memcpy(&b.significand, raw, 8);
    std::memcpy(&b.signExponent, raw + 8, 2);
    return b;
#endif
}

inline Extended FromBits(X87Bits b) {
#if FT_SOFT_EXTENDED
    return SoftExtended::FromBits(b);
#else
    unsigned char raw[sizeof(Extended)] = {};
    std::memcpy(raw, &b.significand, 8);
    std::memcpy(raw + 8, &b.signExponent, 2);
    Extended v;
    std::memcpy(&v, raw, sizeof v);
    return v;
#endif
}

// Sine and cosine correctly rounded to the 80-bit format, and the square root.
Extended Sin(Extended x);
Extended Cos(Extended x);
Extended Sqrt(Extended x);

// The value cut toward zero to a whole number; values beyond the 32-bit range
// (and NaN) give that range's nearer end (NaN: 0).
std::int32_t Truncate(Extended x);

// The 80-bit values nearest to pi, two pi and 0.01.
inline const Extended Pi = FromBits({0xC90FDAA22168C235ull, 0x4000});
inline const Extended TwoPi = FromBits({0xC90FDAA22168C235ull, 0x4001});
inline const Extended Hundredth = FromBits({0xA3D70A3D70A3D70Aull, 0x3FF8});
