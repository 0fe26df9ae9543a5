#include "common/sinc.h"

#include "common/bit_keyed_cache.h"

Extended Sinc(Extended x) {
    if (x == 0) return 1;
    return Sin(x) / x;
}

Extended RememberedSinc(Extended x) {
    // About twice the distinct arguments of 200 x 200.
    constinit static BitKeyedCache<Extended, 12> values;
    return values.Get(KeyOf(BitsOf(x)), [x] { return Sinc(x); });
}
