// The cold paths of SoftExtended: zeros, denormals, infinities, NaNs and
// invalid operands, and results that underflow or overflow. Each unpacks its
// operands into a normalised form, computes the exact result with its
// rounding information and rounds it once.
#include "common/soft_extended.h"

#include <optional>

namespace soft_extended_detail {
namespace {

enum class Kind { Zero, Finite, Infinity, NaN, Invalid };

// value = significand * 2^(exponent - Bias - 63) for a finite value, the
// significand normalised (leading bit set) and the exponent below 1 for a
// denormal.
struct Operand {
    Kind kind;
    bool negative;
    int exponent;
    std::uint64_t significand;
};

Operand Unpack(X87Bits v) {
    const int e = static_cast<int>(ExponentOf(v));
    const bool negative = (v.signExponent & SignBit) != 0;
    const std::uint64_t s = v.significand;
    if (e == MaxExponent) {
        if (!(s >> 63)) return {Kind::Invalid, negative, e, s};
        return {(s << 1) == 0 ? Kind::Infinity : Kind::NaN, negative, e, s};
    }
    if (e == 0) {
        if (s == 0) return {Kind::Zero, negative, 0, 0};
        // Denormal (or pseudo-denormal): the weight of exponent 1.
        const int lz = std::countl_zero(s);
        return {Kind::Finite, negative, 1 - lz, s << lz};
    }
    if (!(s >> 63)) return {Kind::Invalid, negative, e, s};  // unnormal
    return {Kind::Finite, negative, e, s};
}

constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;

X87Bits Quiet(X87Bits v) { return {v.significand | QuietBit, v.signExponent}; }

X87Bits Infinity(bool negative) {
    return {LeadingBit, static_cast<std::uint16_t>(MaxExponent | (negative ? SignBit : 0))};
}
X87Bits Zero(bool negative) { return {0, static_cast<std::uint16_t>(negative ? SignBit : 0)}; }

// The NaN that an operation on a and b gives when at least one is a NaN and
// neither is invalid: a quiet NaN before a signalling one, then the larger
// significand, then the positive one; quieted.
X87Bits PropagateNaN(X87Bits a, Kind ka, X87Bits b, Kind kb) {
    if (ka != Kind::NaN) return Quiet(b);
    if (kb != Kind::NaN) return Quiet(a);
    const std::uint64_t qa = a.significand & QuietBit;
    const std::uint64_t qb = b.significand & QuietBit;
    if (qa != qb) return Quiet(qa ? a : b);
    if (a.significand != b.significand) return Quiet(a.significand > b.significand ? a : b);
    return Quiet(a.signExponent < b.signExponent ? a : b);
}

// Two operands unpacked, and the result where either is invalid (the default
// NaN) or a NaN (carried on); the arithmetic proper where `nan` is empty.
struct Operands {
    Operand a, b;
    std::optional<X87Bits> nan;
};

Operands UnpackBoth(X87Bits a, X87Bits b) {
    const Operand ua = Unpack(a);
    const Operand ub = Unpack(b);
    if (ua.kind == Kind::Invalid || ub.kind == Kind::Invalid) return {ua, ub, DefaultNaN};
    if (ua.kind == Kind::NaN || ub.kind == Kind::NaN) return {ua, ub, PropagateNaN(a, ua.kind, b, ub.kind)};
    return {ua, ub, std::nullopt};
}

// Rounds value = S * 2^(e - Bias - 127) to the format, where S has its leading
// bit at bit 127 and anything below bit 0 of S is folded into bit 0 as a
// sticky bit. Gradual underflow on the denormal grid, overflow to infinity.
X87Bits RoundWide(bool negative, int e, U128 s) {
    const std::uint16_t sign = negative ? SignBit : 0;
    if (e < 1) {
        // Onto the grid of exponent 1, keeping what is shifted out as a sticky bit.
        const int shift = 1 - e;
        if (shift >= 128) {
            s = 1;
        } else {
            const U128 lost = s & ((U128{1} << shift) - 1);
            s = (s >> shift) | U128{lost != 0};
        }
        e = 1;
    }
    std::uint64_t hi = static_cast<std::uint64_t>(s >> 64);
    const std::uint64_t lo = static_cast<std::uint64_t>(s);
    const std::uint64_t up = (lo >> 63) & (static_cast<std::uint64_t>((lo << 1) != 0) | hi);
    hi += up;
    if (hi < up) {  // carried out of 64 bits
        hi = LeadingBit;
        ++e;
    }
    if (e >= static_cast<int>(MaxExponent)) return Infinity(negative);
    // A denormal keeps exponent field 0; rounding up into the leading bit makes it normal.
    const unsigned field = (hi >> 63) ? static_cast<unsigned>(e) : 0;
    return {hi, static_cast<std::uint16_t>(field | sign)};
}

// The exact sum of two finite values, rounded once.
X87Bits AddFinite(const Operand& a, const Operand& b) {
    const bool swap = a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand);
    const Operand& x = swap ? b : a;
    const Operand& y = swap ? a : b;
    const int distance = x.exponent - y.exponent;
    const int d = distance < 127 ? distance : 127;
    const U128 wide = U128{y.significand} << 63;
    U128 ys = wide >> d;
    if ((ys << d) != wide) ys |= 1;  // lost bits, as a sticky bit
    const U128 xs = U128{x.significand} << 63;
    const U128 sum = x.negative == y.negative ? xs + ys : xs - ys;
    if (sum == 0) return Zero(false);  // exact cancellation gives +0
    const std::uint64_t sumHi = static_cast<std::uint64_t>(sum >> 64);
    const int lz = sumHi != 0 ? std::countl_zero(sumHi) : 64 + std::countl_zero(static_cast<std::uint64_t>(sum));
    return RoundWide(x.negative, x.exponent + 1 - lz, sum << lz);
}

// A quotient of 64 bits with the remainder folded into the bits below it:
// bit 63 for a remainder of at least half the divisor, bit 0 for any other
// nonzero part; enough for every later rounding position.
U128 QuotientWithRounding(std::uint64_t q, std::uint64_t r, std::uint64_t divisor) {
    const std::uint64_t rest = divisor - r;
    const std::uint64_t lo =
        (static_cast<std::uint64_t>(r >= rest) << 63) | static_cast<std::uint64_t>(r != rest && r != 0);
    return (U128{q} << 64) | lo;
}

}  // namespace

X87Bits RoundExact(std::uint64_t hi, std::uint64_t lo, int e, std::uint16_t sign) noexcept {
    const U128 s = (U128{hi} << 64) | lo;
    if (s == 0) return Zero(false);  // an exact cancellation gives +0
    const int lz = hi != 0 ? std::countl_zero(hi) : 64 + std::countl_zero(lo);
    return RoundWide(sign != 0, e - lz, s << lz);
}

X87Bits AddSlow(X87Bits a, X87Bits b, bool subtract) noexcept {
    auto [ua, ub, nan] = UnpackBoth(a, b);
    if (nan) return *nan;
    ub.negative ^= subtract;
    if (ua.kind == Kind::Infinity) {
        if (ub.kind == Kind::Infinity && ub.negative != ua.negative) return DefaultNaN;
        return Infinity(ua.negative);
    }
    if (ub.kind == Kind::Infinity) return Infinity(ub.negative);
    if (ua.kind == Kind::Zero && ub.kind == Kind::Zero) return Zero(ua.negative && ub.negative);
    if (ua.kind == Kind::Zero) return RoundWide(ub.negative, ub.exponent, U128{ub.significand} << 64);
    if (ub.kind == Kind::Zero) return RoundWide(ua.negative, ua.exponent, U128{ua.significand} << 64);
    return AddFinite(ua, ub);
}

X87Bits MulSlow(X87Bits a, X87Bits b) noexcept {
    const auto [ua, ub, nan] = UnpackBoth(a, b);
    if (nan) return *nan;
    const bool negative = ua.negative != ub.negative;
    if (ua.kind == Kind::Infinity || ub.kind == Kind::Infinity) {
        if (ua.kind == Kind::Zero || ub.kind == Kind::Zero) return DefaultNaN;
        return Infinity(negative);
    }
    if (ua.kind == Kind::Zero || ub.kind == Kind::Zero) return Zero(negative);
    const U128 p = U128{ua.significand} * ub.significand;
    const int top = static_cast<int>(p >> 127);
    return RoundWide(negative, ua.exponent + ub.exponent - static_cast<int>(Bias) + top, p << (1 - top));
}

X87Bits DivSlow(X87Bits a, X87Bits b) noexcept {
    const auto [ua, ub, nan] = UnpackBoth(a, b);
    if (nan) return *nan;
    const bool negative = ua.negative != ub.negative;
    if (ua.kind == Kind::Infinity) return ub.kind == Kind::Infinity ? DefaultNaN : Infinity(negative);
    if (ub.kind == Kind::Infinity) return Zero(negative);
    if (ub.kind == Kind::Zero) return ua.kind == Kind::Zero ? DefaultNaN : Infinity(negative);
    if (ua.kind == Kind::Zero) return Zero(negative);
    const int ge = ua.significand >= ub.significand;
    const U128 numerator = U128{ua.significand} << (64 - ge);
    const std::uint64_t q = static_cast<std::uint64_t>(numerator / ub.significand);
    const std::uint64_t r = static_cast<std::uint64_t>(numerator) - q * ub.significand;
    return RoundWide(negative, ua.exponent - ub.exponent + static_cast<int>(Bias) - 1 + ge,
                     QuotientWithRounding(q, r, ub.significand));
}

X87Bits SqrtSlow(X87Bits a) noexcept {
    const Operand u = Unpack(a);
    switch (u.kind) {
        case Kind::Invalid: return DefaultNaN;
        case Kind::NaN: return Quiet(a);
        case Kind::Zero: return a;  // sqrt(-0) = -0
        default: break;
    }
    if (u.negative) return DefaultNaN;
    if (u.kind == Kind::Infinity) return a;
    // Every positive finite value has a normal root.
    const int k = u.exponent - static_cast<int>(Bias);
    const unsigned odd = static_cast<unsigned>(k) & 1;
    bool carry = false;
    const std::uint64_t r = RootSignificand(u.significand, odd, carry);
    const int e = (k >> 1) + static_cast<int>(Bias) + carry;  // floor(k / 2)
    return {r | (static_cast<std::uint64_t>(carry) << 63), static_cast<std::uint16_t>(e)};
}

std::uint64_t DoubleBitsSlow(X87Bits a) noexcept {
    const Operand u = Unpack(a);
    const std::uint64_t sign = static_cast<std::uint64_t>(u.negative) << 63;
    constexpr std::uint64_t ExponentField = std::uint64_t{0x7ff} << 52;
    switch (u.kind) {
        case Kind::Invalid: return 0xFFF8000000000000u;  // the default NaN as a double
        case Kind::NaN:                                  // quieted, the significand cut to 52 bits
            return sign | ExponentField | (std::uint64_t{1} << 51) |
                   ((a.significand >> 11) & ((std::uint64_t{1} << 52) - 1));
        case Kind::Infinity: return sign | ExponentField;
        case Kind::Zero: return sign;
        case Kind::Finite: break;
    }
    const int de = u.exponent - static_cast<int>(Bias) + 1023;
    if (de >= 0x7ff) return sign | ExponentField;
    // The bits below the double's last place: 11 for a normal double, more for
    // a denormal one (whose last place is that of exponent 1).
    const int shift = de >= 1 ? 11 : 12 - de;
    if (shift > 64) return sign;  // below half the least denormal
    const std::uint64_t m = shift == 64 ? 0 : u.significand >> shift;
    const std::uint64_t dropped = shift == 64 ? u.significand : u.significand & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    const std::uint64_t up = (dropped > half) | ((dropped == half) & m);
    // As in the fast path: the leading bit (or a carry into it) adds to the exponent field.
    const std::uint64_t field = de >= 1 ? static_cast<std::uint64_t>(de - 1) << 52 : 0;
    return sign | (field + m + up);
}

std::uint64_t RealLayoutSlow(X87Bits a) noexcept {
    constexpr std::uint64_t Largest = 255 | (((std::uint64_t{1} << 39) - 1) << 8);
    const Operand u = Unpack(a);
    const std::uint64_t sign = static_cast<std::uint64_t>(u.negative) << 47;
    switch (u.kind) {
        case Kind::Invalid: return Largest | (std::uint64_t{1} << 47);  // as the default NaN, which is negative
        case Kind::NaN:
        case Kind::Infinity: return Largest | sign;
        case Kind::Zero: return 0;
        case Kind::Finite: break;
    }
    const std::uint64_t rounded = u.significand + (std::uint64_t{1} << 23);
    const int carry = rounded < u.significand;
    const int e = u.exponent - 16254 + carry;
    if (e <= 0) return 0;
    if (e > 255) return Largest | sign;
    const std::uint64_t fraction = (rounded >> 24) & ((std::uint64_t{1} << 39) - 1);
    return static_cast<std::uint64_t>(e) | (fraction << 8) | sign;
}

}  // namespace soft_extended_detail
