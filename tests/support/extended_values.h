// Extended values that the tests write as long double literals, and Extended
// values as the tests' long double (their reference arithmetic), whichever
// type Extended is. Where long double is the 80-bit format both are exact;
// elsewhere (a wider long double) a value goes through two doubles, exact for
// every literal the tests write.
#pragma once

#include "common/extended.h"
#include "common/x87_native.h"

inline Extended Ext(long double v) {
#if !FT_SOFT_EXTENDED
    return v;
#elif defined(FT_NATIVE_X87)
    return SoftExtended(BitsOf(v));
#else
    const double high = static_cast<double>(v);
    return Extended(high) + Extended(static_cast<double>(v - high));
#endif
}

inline long double Native(Extended v) {
#if !FT_SOFT_EXTENDED
    return v;
#elif defined(FT_NATIVE_X87)
    return NativeFromBits(v.Bits());
#else
    const double high = v.ToDouble();
    return static_cast<long double>(high) + static_cast<long double>((v - Extended(high)).ToDouble());
#endif
}
