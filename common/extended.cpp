/*
 * Sine and cosine pass through the argument's bit fields to integer routines, so either Extended
 * type gets identical results.
 */
#include "common/extended.h"

#include "common/bit_keyed_cache.h"
#include "common/extended_sine.h"

Extended Sin(Extended x) { return FromBits(SineBits(BitsOf(x))); }

Extended Cos(Extended x) { return FromBits(CosineBits(BitsOf(x))); }

SineCosine RememberedSineCosine(Extended x) {
    // 2^8 = 256 slots; constant initialisation spares every call the guard check of a lazily built
    // static.
    constinit static BitKeyedCache<SineCosine, 8> values;
    const X87Bits bits = BitsOf(x);
    return values.Get(KeyOf(bits), [bits] {
        const X87SineCosine both = SineCosineBits(bits);
        return SineCosine{FromBits(both.sine), FromBits(both.cosine)};
    });
}
