// The conversions between Real and Extended written bit by bit on the
// 80-bit pattern: the reference against which the conversions of
// common/real.h are checked.
#pragma once

#include <cstdint>
#include <cstring>

#include "common/real.h"

inline Extended ReferenceToExtended(const std::uint8_t (&b)[6]) {
    const std::uint8_t e = b[0];
    if (e == 0) return 0.0L;
    std::uint64_t frac = 0;
    std::memcpy(&frac, b + 1, 5);
    const bool negative = (frac >> 39) & 1u;
    const std::uint64_t mant = ((frac & ((std::uint64_t{1} << 39) - 1)) | (std::uint64_t{1} << 39)) << 24;
    const std::uint16_t signExp = static_cast<std::uint16_t>((e - 129 + 16383) | (negative ? 0x8000 : 0));
    Extended r = 0.0L;
    unsigned char raw[sizeof(Extended)] = {};
    std::memcpy(raw, &mant, 8);
    std::memcpy(raw + 8, &signExp, 2);
    std::memcpy(&r, raw, sizeof raw);
    return r;
}

// Nearest Real, a tie away from zero; zero below the range, the largest
// Real of the sign above it and for infinities and NaNs.
inline void ReferenceFromExtended(Extended v, std::uint8_t (&out)[6]) {
    unsigned char raw[sizeof(Extended)];
    std::memcpy(raw, &v, sizeof raw);
    std::uint64_t mant;
    std::uint16_t signExp;
    std::memcpy(&mant, raw, 8);
    std::memcpy(&signExp, raw + 8, 2);
    const bool negative = signExp >> 15;
    int exp = signExp & 0x7fff;
    std::memset(out, 0, 6);
    if (exp == 0 || mant == 0) return;
    if (exp == 0x7fff) {
        mant = ~std::uint64_t{0};
        exp = 255 - 129 + 16383;
    }
    std::uint64_t rounded = mant + (std::uint64_t{1} << 23);
    if (rounded < mant) {
        rounded = std::uint64_t{1} << 63;
        ++exp;
    }
    int e = exp - 16383 + 129;
    if (e <= 0) return;
    std::uint64_t frac = (rounded >> 24) & ((std::uint64_t{1} << 39) - 1);
    if (e > 255) {
        e = 255;
        frac = (std::uint64_t{1} << 39) - 1;
    }
    if (negative) frac |= std::uint64_t{1} << 39;
    out[0] = static_cast<std::uint8_t>(e);
    std::memcpy(out + 1, &frac, 5);
}
