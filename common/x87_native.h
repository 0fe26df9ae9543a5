// The native long double as its x87 fields, where long double is that format
// (x86-64); elsewhere this header declares nothing.
#pragma once

#include <cstring>

#include "common/x87_bits.h"

#if defined(__LDBL_MANT_DIG__) && __LDBL_MANT_DIG__ == 64
#define FT_NATIVE_X87 1

inline X87Bits BitsOf(long double v) noexcept {
    X87Bits b{};
    unsigned char raw[sizeof v];
    std::memcpy(raw, &v, sizeof v);
    std::memcpy(&b.significand, raw, 8);
    std::memcpy(&b.signExponent, raw + 8, 2);
    return b;
}

inline long double NativeFromBits(X87Bits b) noexcept {
    unsigned char raw[sizeof(long double)] = {};
    std::memcpy(raw, &b.significand, 8);
    std::memcpy(raw + 8, &b.signExponent, 2);
    long double v;
    std::memcpy(&v, raw, sizeof v);
    return v;
}
#endif
