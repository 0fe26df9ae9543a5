#include "common/extended.h"

#include <cmath>

#include "common/extended_sine.h"

Extended Sin(Extended x) { return FromBits(SineBits(BitsOf(x))); }

Extended Cos(Extended x) { return FromBits(CosineBits(BitsOf(x))); }

std::int32_t Truncate(Extended x) {
#if FT_SOFT_EXTENDED
    return x.TruncToInt32();
#else
    if (x != x) return 0;
    if (x >= 2147483647.0L) return INT32_MAX;
    if (x <= -2147483648.0L) return INT32_MIN;
    return static_cast<std::int32_t>(x);
#endif
}
