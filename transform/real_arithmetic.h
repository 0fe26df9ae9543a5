// Arithmetic at Real precision on doubles that hold Reals. A Real is exactly a
// double, and each operation here gives its exact result rounded to the
// nearest Real, a tie away from zero (and zero below Real's range): the
// double result is rounded to 40 bits, and where it lands exactly on a
// midpoint the exact error of the operation decides the side. Plain form: the
// exact result formed in integers and rounded; the RealArithmetic tests hold every
// operation to it, midpoints included.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace real_arithmetic {

constexpr std::uint64_t SignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t Dropped = 0x1fff;  // the 13 bits a double has below a Real's 40
constexpr std::uint64_t Half = 0x1000;
constexpr std::uint64_t SmallestReal = std::uint64_t{1023 - 128} << 52;  // 2^-128

// Rounds x to a Real; `exactBelow` when the exact value lies nearer zero than x.
inline double Round(double x, bool exactBelow) {
    const std::uint64_t b = __builtin_bit_cast(std::uint64_t, x);
    if (__builtin_expect((b << 1) < (SmallestReal << 1), 0)) return 0.0;  // below Real's range
    // Magnitude half up (ties away from zero), or down where the exact value
    // lay below a midpoint.
    if ((b & Dropped) == Half && exactBelow) return __builtin_bit_cast(double, b & ~Dropped);
    return __builtin_bit_cast(double, (b + Half) & ~Dropped);
}

// Round(x, false): x off every midpoint, or the exact value on one.
inline double RoundAway(double x) {
    const std::uint64_t b = __builtin_bit_cast(std::uint64_t, x);
    if (__builtin_expect((b << 1) < (SmallestReal << 1), 0)) return 0.0;
    return __builtin_bit_cast(double, (b + Half) & ~Dropped);
}

inline bool AtMidpoint(double x) { return (__builtin_bit_cast(std::uint64_t, x) & Dropped) == Half; }

// Whether x + error (the exact value) lies nearer zero than x.
inline bool Below(double x, double error) { return error != 0 && std::signbit(error) != std::signbit(x); }

// The rare cases where the double result lies on a midpoint, kept out of line.
[[gnu::cold, gnu::noinline]] inline double MulOnMidpoint(double a, double b, double p) {
    return Round(p, Below(p, std::fma(a, b, -p)));
}

// Sums of Reals land on midpoints often (an exponent apart, the exact sum has
// 41 bits), so this one stays in line.
inline double AddOnMidpoint(double a, double b, double s) {
    const double bb = s - a;
    const double error = (a - (s - bb)) + (b - bb);
    return Round(s, Below(s, error));
}

[[gnu::cold, gnu::noinline]] inline double DivOnMidpoint(double a, double b, double q) {
    const double remainder = std::fma(-q, b, a);  // a - q b, exactly
    return Round(q, Below(q, std::signbit(b) ? -remainder : remainder));
}

inline double Mul(double a, double b) {
    const double p = a * b;
    return __builtin_expect(AtMidpoint(p), 0) ? MulOnMidpoint(a, b, p) : RoundAway(p);
}

inline double Add(double a, double b) {
    const double s = a + b;
    return AtMidpoint(s) ? AddOnMidpoint(a, b, s) : RoundAway(s);
}

inline double Sub(double a, double b) { return Add(a, -b); }

inline double Div(double a, double b) {
    const double q = a / b;
    return __builtin_expect(AtMidpoint(q), 0) ? DivOnMidpoint(a, b, q) : RoundAway(q);
}

}  // namespace real_arithmetic
