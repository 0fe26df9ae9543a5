#include "common/sinc.h"

#include <cmath>
#include <cstdint>
#include <cstring>

Extended Sinc(Extended x) {
    if (x == 0) return 1;
    return Sin(x) / x;
}

Extended RememberedSinc(Extended x) {
    // A table of the last values, one per slot, keyed by the argument's bits
    // (two arguments that share a slot take turns in it).
    struct Entry {
        std::uint64_t significand;
        std::uint16_t signExponent;
        bool used;
        Extended value;
    };
    static constexpr std::uint32_t Slots = 1u << 12;  // about twice the distinct arguments of 200 x 200
    static Entry table[Slots];
    const X87Bits bits = BitsOf(x);
    const std::uint64_t significand = bits.significand;
    const std::uint16_t signExponent = bits.signExponent;
    const std::uint64_t h = (significand ^ (std::uint64_t{signExponent} << 48)) * 0x9E3779B97F4A7C15ull;
    Entry& e = table[h >> 52];
    if (!e.used || e.significand != significand || e.signExponent != signExponent)
        e = {significand, signExponent, true, Sinc(x)};
    return e.value;
}
