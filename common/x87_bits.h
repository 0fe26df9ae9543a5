// The 80-bit extended format as its two fields: a 64-bit significand with an
// explicit leading bit, and the sign bit above the 15-bit exponent (bias 16383).
#pragma once

#include <cstdint>

struct X87Bits {
    std::uint64_t significand;
    std::uint16_t signExponent;
    bool operator==(const X87Bits&) const = default;
};
