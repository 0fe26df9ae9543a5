// Scalar types of the system: Extended is the 80-bit x87 format, Real the
// 6-byte floating-point format in which every grid and vector element is kept.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the 80-bit format with a 64-bit significand");
static_assert(std::numeric_limits<Extended>::radix == 2);

// Real: byte 0 is the exponent with bias 129 (0 means the value zero),
// bytes 1..5 hold 39 fraction bits below an implicit leading 1 (least
// significant byte first) and, in the top bit of byte 5, the sign.
// Conversion to Extended is exact; conversion from Extended rounds to the
// nearest Real, a tie away from zero.
class Real {
public:
    Real() = default;
    Real(Extended v) noexcept { *this = FromExtended(v); }   // NOLINT: implicit by design
    operator Extended() const noexcept { return ToExtended(); }  // NOLINT

    static Real FromExtended(Extended v) noexcept;
    Extended ToExtended() const noexcept;

    // Raw access, for tests and for whoever needs the layout.
    static Real FromBytes(const std::uint8_t (&b)[6]) noexcept {
        Real r;
        std::memcpy(r.bytes_, b, 6);
        return r;
    }
    const std::uint8_t* Bytes() const noexcept { return bytes_; }

private:
    std::uint8_t bytes_[6];
};

static_assert(sizeof(Real) == 6, "Real must occupy exactly 6 bytes");
static_assert(std::is_trivially_copyable_v<Real>);

inline Extended Real::ToExtended() const noexcept {
    const std::uint8_t e = bytes_[0];
    if (e == 0) return 0.0L;
    std::uint64_t frac = 0;
    std::memcpy(&frac, bytes_ + 1, 5);  // little-endian: byte 1 lowest
    const bool negative = (frac >> 39) & 1u;
    const std::uint64_t mant = ((frac & ((std::uint64_t{1} << 39) - 1)) | (std::uint64_t{1} << 39)) << 24;
    const std::uint16_t signExp =
        static_cast<std::uint16_t>((e - 129 + 16383) | (negative ? 0x8000 : 0));
    Extended r = 0.0L;
    unsigned char raw[sizeof(Extended)] = {};
    std::memcpy(raw, &mant, 8);
    std::memcpy(raw + 8, &signExp, 2);
    std::memcpy(&r, raw, sizeof raw);
    return r;
}

inline Real Real::FromExtended(Extended v) noexcept {
    unsigned char raw[sizeof(Extended)];
    std::memcpy(raw, &v, sizeof raw);
    std::uint64_t mant;
    std::uint16_t signExp;
    std::memcpy(&mant, raw, 8);
    std::memcpy(&signExp, raw + 8, 2);
    const bool negative = signExp >> 15;
    int exp = signExp & 0x7fff;

    Real r;
    std::memset(r.bytes_, 0, 6);
    if (exp == 0 || mant == 0) return r;  // zero, or a denormal far below Real's range

    if (exp == 0x7fff) {
        // Infinity or NaN: no value of the system comes near; saturate.
        mant = ~std::uint64_t{0};
        exp = 255 - 129 + 16383;
    }
    // Keep 40 significant bits; adding half of the dropped unit rounds ties away from zero.
    std::uint64_t rounded = mant + (std::uint64_t{1} << 23);
    if (rounded < mant) {  // carried out of the top bit: the value became the next power of two
        rounded = std::uint64_t{1} << 63;
        ++exp;
    }
    int e = exp - 16383 + 129;
    if (e <= 0) return r;  // below Real's range: zero
    std::uint64_t frac = (rounded >> 24) & ((std::uint64_t{1} << 39) - 1);
    if (e > 255) {  // above Real's range: the largest Real
        e = 255;
        frac = (std::uint64_t{1} << 39) - 1;
    }
    if (negative) frac |= std::uint64_t{1} << 39;
    r.bytes_[0] = static_cast<std::uint8_t>(e);
    std::memcpy(r.bytes_ + 1, &frac, 5);
    return r;
}
