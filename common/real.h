// Scalar types of the system: Extended is the 80-bit x87 format, Real the
// 6-byte floating-point format in which every grid and vector element is kept.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "common/extended.h"

// Real: byte 0 is the exponent with bias 129 (0 means the value zero),
// bytes 1..5 hold 39 fraction bits below an implicit leading 1 (least
// significant byte first) and, in the top bit of byte 5, the sign.
// Conversion to Extended is exact; conversion from Extended rounds to the
// nearest Real, a tie away from zero.
class Real {
public:
    Real() = default;
    Real(Extended v) noexcept { *this = FromExtended(v); }  // NOLINT(google-explicit-constructor): implicit by design
#if FT_SOFT_EXTENDED
    // What the native long double takes by a standard conversion.
    template <std::integral T>
    Real(T v) noexcept : Real(Extended(v)) {}       // NOLINT(google-explicit-constructor): implicit by design
    Real(double v) noexcept : Real(Extended(v)) {}  // NOLINT(google-explicit-constructor): implicit by design
#endif
    // NOLINTNEXTLINE(google-explicit-constructor): as the native type
    operator Extended() const noexcept { return ToExtended(); }

    static Real FromExtended(Extended v) noexcept;
    Extended ToExtended() const noexcept { return static_cast<Extended>(ToDouble()); }

    // Every Real is exactly a double: ToDouble is exact; FromDouble rounds to
    // the nearest Real, a tie away from zero.
    double ToDouble() const noexcept;
    static Real FromDouble(double d) noexcept { return FromDoubleBits(d, false); }
    // For a double that holds a Real's value exactly (zero, or 40 significant
    // bits within Real's range): the bits moved over, nothing to round.
    static Real FromExactDouble(double d) noexcept;

    // Raw access, for tests and for whoever needs the layout.
    static Real FromBytes(const std::uint8_t (&b)[6]) noexcept {
        Real r;
        std::memcpy(r.bytes_, b, 6);
        return r;
    }
    const std::uint8_t* Bytes() const noexcept { return bytes_; }

private:
    // Rounds d to 40 bits; `down` says that a tie in d's bits is really below the
    // midpoint (d was itself rounded up onto it).
    static Real FromDoubleBits(double d, bool down) noexcept;
    // The Real whose six bytes are the low 48 bits of `layout` (byte 0
    // lowest), stored as a 4-byte and a 2-byte write.
    static Real FromLayout(std::uint64_t layout) noexcept;
    std::uint8_t bytes_[6];
};

static_assert(sizeof(Real) == 6, "Real must occupy exactly 6 bytes");
static_assert(std::is_trivially_copyable_v<Real>);

// Every Real is exactly a double (40-bit significand, binary exponent -128 ..
// 126), so both conversions go through a double held in a register rather
// than through an 80-bit pattern assembled in memory byte by byte, which
// costs a stalled load on every use. Plain form: the bit-by-bit conversions of
// tests/support/real_reference.h; RealConversionTest proves them equal at
// every exponent and rounding edge.

inline double Real::ToDouble() const noexcept {
    // The six bytes as a 4-byte and a 2-byte load straight into registers,
    // matching the stores made by FromExtended and by copies.
    std::uint32_t low;
    std::uint16_t high;
    std::memcpy(&low, bytes_, 4);  // little-endian: byte 0 lowest
    std::memcpy(&high, bytes_ + 4, 2);
    const std::uint64_t raw = low | (std::uint64_t{high} << 32);
    const std::uint64_t e = raw & 0xff;
    const std::uint64_t sign = (raw >> 47) & 1u;
    const std::uint64_t fraction = (raw >> 8) & ((std::uint64_t{1} << 39) - 1);
    std::uint64_t bits = (sign << 63) | ((e + (1023 - 129)) << 52) | (fraction << 13);
    if (e == 0) bits = 0;  // exponent byte 0: the value zero
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

inline Real Real::FromExactDouble(double d) noexcept {
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    const std::uint64_t sign = bits >> 63;
    const std::uint64_t e = ((bits >> 52) & 0x7ff) - (1023 - 129);
    const std::uint64_t frac = (bits >> 13) & ((std::uint64_t{1} << 39) - 1);
    std::uint64_t raw = e | (frac << 8) | (sign << 47);
    if ((bits << 1) == 0) raw = 0;
    return FromLayout(raw);
}

inline Real Real::FromExtended(Extended v) noexcept {
    // Rounding to 40 bits with ties away from zero goes up in magnitude exactly
    // when the first dropped bit (the 41st) is 1. The double nearest to v has
    // the same 41st bit as v, except when its own rounding carried into that
    // bit: then its bits 41 .. 53 read 1000000000000 and it lies farther from
    // zero than v, and v must go down. The double also keeps the outcome at
    // the ends: zero, denormal and below Real's range give zero; infinities,
    // NaNs and values above the range give the largest Real of their sign.
#if FT_SOFT_EXTENDED
    // The software type rounds on its bits directly (RealBits tests check it
    // against the conversion above on the hardware).
    return FromLayout(RealLayoutFromBits(BitsOf(v)));
#else
    const double d = static_cast<double>(v);
    return FromDoubleBits(d, std::fabs(static_cast<Extended>(d)) > std::fabs(v));
#endif
}

inline Real Real::FromDoubleBits(double d, bool down) noexcept {
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    const std::uint64_t sign = bits >> 63;
    const std::uint64_t magnitude = bits & ~(std::uint64_t{1} << 63);
    const std::uint64_t dropped = magnitude & 0x1fff;
    std::uint64_t up = dropped >> 12;
    if (dropped == 0x1000 && down) up = 0;
    // Exponent and 39 fraction bits; a carry out of the fraction raises the exponent.
    const std::uint64_t kept = (magnitude >> 13) + up;
    const std::int64_t e = static_cast<std::int64_t>(kept >> 39) - 1023 + 129;
    const std::uint64_t frac = kept & ((std::uint64_t{1} << 39) - 1);

    std::uint64_t raw = 0;  // zero below Real's range
    if (e > 255) {          // above Real's range (or not a number): the largest Real
        raw = 255 | (((std::uint64_t{1} << 39) - 1) << 8);
    } else if (e > 0) {
        raw = static_cast<std::uint64_t>(e) | (frac << 8);
    }
    if (raw != 0) raw |= sign << 47;
    return FromLayout(raw);
}

inline Real Real::FromLayout(std::uint64_t layout) noexcept {
    const std::uint32_t low = static_cast<std::uint32_t>(layout);
    const std::uint16_t high = static_cast<std::uint16_t>(layout >> 32);
    Real r;
    std::memcpy(r.bytes_, &low, 4);  // little-endian: byte 0 lowest
    std::memcpy(r.bytes_ + 4, &high, 2);
    return r;
}
