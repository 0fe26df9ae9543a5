// A reference for 80-bit results that shares nothing with the program's own
// functions: the function evaluated in quadruple precision (113-bit
// significand: libquadmath on x86-64, long double where it is that format)
// on the exact argument, then rounded to the 80-bit format. Where the 113-bit
// value lies within a few of its units of a midpoint between two 80-bit
// values, the rounding cannot tell the side: the reference says so.
#pragma once

#include <cstdint>
#include <cstring>

#include "common/x87_bits.h"

#if defined(__x86_64__)
#include <quadmath.h>
#else
#include <cmath>
#endif

namespace quad_reference {

#if defined(__x86_64__)
using Quad = __float128;
inline Quad Sine(Quad x) { return sinq(x); }
inline Quad Cosine(Quad x) { return cosq(x); }
#elif __LDBL_MANT_DIG__ == 113
using Quad = long double;
inline Quad Sine(Quad x) { return std::sin(x); }
inline Quad Cosine(Quad x) { return std::cos(x); }
#else
#error "no quadruple-precision type for the reference"
#endif

using U128 = unsigned __int128;

struct Rounded {
    bool decided;  // false: within a few units of a midpoint
    X87Bits value;
};

// Rounds a 113-bit value to 64 bits, to nearest, ties to even. Both formats
// share the exponent field and its range, and an 80-bit denormal is a quad
// denormal with 49 more bits below, so the fields map one to one.
inline Rounded Round(Quad q) {
    constexpr int Dropped = 49;
    constexpr std::uint64_t Half = std::uint64_t{1} << (Dropped - 1);
    constexpr std::uint64_t Near = 8;  // quad units either side of a midpoint
    U128 raw;
    std::memcpy(&raw, &q, 16);
    const bool negative = (raw >> 127) != 0;
    int e = static_cast<int>((raw >> 112) & 0x7FFF);
    const U128 fraction = raw & ((U128{1} << 112) - 1);
    const U128 significand = e != 0 ? fraction | (U128{1} << 112) : fraction;
    const auto rest = static_cast<std::uint64_t>(significand & ((U128{1} << Dropped) - 1));
    auto kept = static_cast<std::uint64_t>(significand >> Dropped);
    const std::uint64_t distance = rest > Half ? rest - Half : Half - rest;
    if (distance <= Near) return {false, {0, 0}};
    if (rest > Half) {
        kept += 1;
        if (kept == 0) {
            kept = std::uint64_t{1} << 63;
            e += 1;
        }
    }
    if (e == 0 && (kept >> 63) != 0) e = 1;  // a denormal rounded up to the smallest normal
    return {true, {kept, static_cast<std::uint16_t>(e | (negative ? 0x8000 : 0))}};
}

// The exact value of an 80-bit pattern (zero, or normal, or denormal).
inline Quad Exact(X87Bits x) {
    const int field = x.signExponent & 0x7fff;
    const bool negative = (x.signExponent & 0x8000) != 0;
    if (x.significand == 0) return negative ? -Quad(0) : Quad(0);
    // Quad's 112-bit fraction holds the 63 bits below the leading one; a
    // denormal is normalised first (quad's range is the same, its precision
    // far larger).
    std::uint64_t significand = x.significand;
    int e = field == 0 ? 1 : field;
    while ((significand >> 63) == 0) {
        significand <<= 1;
        --e;
    }
    if (e <= 0) {
        // Below the quad normal range too: it stays a quad denormal.
        const U128 fraction = (static_cast<U128>(significand) << 49) >> (1 - e);
        U128 raw = fraction | (static_cast<U128>(negative) << 127);
        Quad q;
        std::memcpy(&q, &raw, 16);
        return q;
    }
    const U128 fraction = static_cast<U128>(significand & ~(std::uint64_t{1} << 63)) << 49;
    const U128 raw = fraction | (static_cast<U128>(e) << 112) | (static_cast<U128>(negative) << 127);
    Quad q;
    std::memcpy(&q, &raw, 16);
    return q;
}

}  // namespace quad_reference
