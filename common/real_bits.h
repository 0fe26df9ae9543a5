// Real to and from the 80-bit pattern, on the bits: the same conversions as
// Real::FromExtended and Real::ToExtended on the x87 long double, for any
// representation of the 80-bit format.
#pragma once

#include <cstdint>
#include <cstring>

#include "common/real.h"
#include "common/soft_extended.h"

// Nearest Real, a tie away from zero; zero below Real's range, the largest
// Real of the sign above it and for infinities and NaNs.
inline Real RealFromBits(X87Bits v) noexcept {
    const std::uint64_t layout = RealLayoutFromBits(v);
    std::uint8_t bytes[6];
    std::memcpy(bytes, &layout, 6);  // little-endian: byte 0 lowest
    return Real::FromBytes(bytes);
}

// Exact.
inline X87Bits BitsFromReal(Real r) noexcept {
    std::uint64_t layout = 0;
    std::memcpy(&layout, r.Bytes(), 6);
    return BitsFromRealLayout(layout);
}
