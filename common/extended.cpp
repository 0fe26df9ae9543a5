#include "common/extended.h"

#include <cmath>

#include "common/extended_sine.h"

Extended Sin(Extended x) { return FromBits(SineBits(BitsOf(x))); }

Extended Cos(Extended x) { return FromBits(CosineBits(BitsOf(x))); }

SineCosine RememberedSineCosine(Extended x) {
    // A table of the last values, one per slot, keyed by the argument's bits
    // (two arguments that share a slot take turns in it).
    struct Entry {
        X87Bits argument;
        bool used;
        SineCosine value;
    };
    static constexpr std::uint32_t Slots = 1u << 8;
    static Entry table[Slots];
    const X87Bits bits = BitsOf(x);
    const std::uint64_t h = (bits.significand ^ (std::uint64_t{bits.signExponent} << 48)) * 0x9E3779B97F4A7C15ull;
    Entry& e = table[h >> 56];
    if (!e.used || !(e.argument == bits)) {
        const X87SineCosine both = SineCosineBits(bits);
        e = {bits, true, {FromBits(both.sine), FromBits(both.cosine)}};
    }
    return e.value;
}
