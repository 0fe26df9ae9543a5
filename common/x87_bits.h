// The 80-bit extended format as its two fields: a 64-bit significand with an
// explicit leading bit, and the sign bit above the 15-bit exponent (bias 16383).
#pragma once

#include <cstdint>

struct X87Bits {
    std::uint64_t significand;
    std::uint16_t signExponent;
    bool operator==(const X87Bits&) const = default;
};

// The 80-bit values nearest to pi, two pi and 0.01, as their fields.
inline constexpr X87Bits PiBits{0xC90FDAA22168C235u, 0x4000};
inline constexpr X87Bits TwoPiBits{PiBits.significand, PiBits.signExponent + 1};
inline constexpr X87Bits HundredthBits{0xA3D70A3D70A3D70Au, 0x3FF8};
