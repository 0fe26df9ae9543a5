// The x87 80-bit extended format in software. SoftExtended gives the bits the
// x87 unit gives at its default settings on Linux (64-bit significand, round
// to nearest with ties to even, every exception masked), with integer
// arithmetic only, so that a program computes the same bits on any machine.
//
// std::bit_cast is spelled __builtin_bit_cast (the same, in GCC and Clang):
// the C++ library of the WebAssembly tool chain (Emscripten 3.1 on Debian)
// does not have it yet.
//
// Operands the arithmetic never produces: a pseudo-denormal (exponent field 0,
// leading bit set) is read as the value it stands for, like the hardware does;
// an unnormal (exponent field not 0, leading bit clear), pseudo-infinity or
// pseudo-NaN is an invalid operand, as on the hardware: arithmetic on it gives
// the default NaN, it compares unordered, converts like that NaN.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "common/x87_bits.h"

namespace soft_extended_detail {

using U128 = unsigned __int128;
using I128 = __int128;

inline constexpr std::uint64_t LeadingBit = std::uint64_t{1} << 63;
inline constexpr unsigned Bias = 16383;
inline constexpr unsigned MaxExponent = 0x7fff;
inline constexpr std::uint16_t SignBit = 0x8000;

// The operations are small enough to be worth inlining into every loop that
// uses them, but more than the compiler inlines on its own.
#define SOFT_EXTENDED_INLINE [[gnu::always_inline]] inline

// The x87 default NaN: what an invalid operation gives.
inline constexpr X87Bits DefaultNaN{0xC000000000000000u, 0xffff};

// The cold paths: every operand that is not a normal number, and the rare
// cases of each operation (see each fast path below). Each unpacks its
// operands, forms the exact result and rounds it once.
[[gnu::cold]] X87Bits AddSlow(X87Bits a, X87Bits b, bool subtract) noexcept;
[[gnu::cold]] X87Bits MulSlow(X87Bits a, X87Bits b) noexcept;
[[gnu::cold]] X87Bits DivSlow(X87Bits a, X87Bits b) noexcept;
[[gnu::cold]] X87Bits SqrtSlow(X87Bits a) noexcept;
[[gnu::cold]] std::uint64_t DoubleBitsSlow(X87Bits a) noexcept;
[[gnu::cold]] std::uint64_t RealLayoutSlow(X87Bits a) noexcept;

constexpr unsigned ExponentOf(X87Bits a) noexcept { return a.signExponent & MaxExponent; }

// hi (the significand, leading bit set) rounded to nearest with ties to even
// by lo, the bits below it: lo + (2^63 - 1 + the last bit of hi) carries into
// hi exactly when lo is above one half, or one half and hi is odd. All ones
// rounding up wraps to 0 (a result without its leading bit): the callers take
// a cold path for it.
[[gnu::always_inline]] inline std::uint64_t RoundToNearest(std::uint64_t hi, std::uint64_t lo) noexcept {
    std::uint64_t ignored;
    return hi + __builtin_add_overflow(lo, 0x7fffffffffffffffu + (hi & 1), &ignored);
}

// The exact value (hi:lo) * 2^(e - Bias - 127) of a fast path whose result
// left the common case, rounded once: a cancellation (hi:lo need not be
// normalised; 0 gives +0), an exponent out of range (underflow, overflow) or
// a carry out of the significand in the rounding.
[[gnu::cold]] X87Bits RoundExact(std::uint64_t hi, std::uint64_t lo, int e, std::uint16_t sign) noexcept;

// Both exponents in 1 .. 0x7ffe and both leading bits set: one branch each,
// predicted, so that nothing waits for them.
// (Kept as written: the formatter mangles the attributes between condition
// and statement.)
// clang-format off
#define SOFT_EXTENDED_REQUIRE_NORMAL(ea, eb, as, bs, slow) \
    if ((ea) - 1u >= MaxExponent - 1u) [[unlikely]]      \
        return slow;                                     \
    if ((eb) - 1u >= MaxExponent - 1u) [[unlikely]]      \
        return slow;                                     \
    if (!(((as) & (bs)) >> 63)) [[unlikely]]             \
        return slow
// clang-format on

// a + b, or a - b when negateB is the sign bit, for normal operands. x is the
// operand of larger magnitude, y the other, d the distance of their
// exponents. For d < 64, y shifted into place beside 63 bits below x loses no
// bits and the 127-bit sum x +- y is exact before its one rounding. For d >
// 65, y is below a quarter of x's last place and the result is x. d = 64 and
// 65 and the other operands go to the cold path, and so do results that
// cancel, leave the normal range or carry in the rounding (to RoundExact,
// with the exact sum).
// Fast path of AddSlow (unpack, exact sum, one rounding); the test
// SoftExtendedPortable.FastPathsAgreeWithTheColdPaths proves them equal.
SOFT_EXTENDED_INLINE X87Bits Add(X87Bits a, X87Bits b, std::uint16_t negateB) noexcept {
    const std::uint16_t bSignExponent = b.signExponent ^ negateB;
    const unsigned ea = ExponentOf(a);
    const unsigned eb = ExponentOf(b);
    const std::uint64_t as = a.significand;
    const std::uint64_t bs = b.significand;
    SOFT_EXTENDED_REQUIRE_NORMAL(ea, eb, as, bs, AddSlow(a, b, negateB != 0));
    // x is the operand of larger magnitude. The order is a branch: in a sum
    // it is predicted (the sum outgrows its terms), and the code after it is
    // shorter than with masks, which would cost on every addition what a
    // mispredicted order costs on random pairs. The signs are masks.
    const int difference = static_cast<int>(ea - eb);
    const bool swap = difference - static_cast<int>(as < bs) < 0;  // |b| > |a|
    const unsigned d = swap ? static_cast<unsigned>(-difference) : static_cast<unsigned>(difference);
    const unsigned ex = swap ? eb : ea;
    const std::uint64_t xs = swap ? bs : as;
    const std::uint64_t ys = swap ? as : bs;
    const auto subtract = static_cast<std::uint64_t>(
        static_cast<std::int64_t>(static_cast<std::int16_t>(a.signExponent ^ bSignExponent)) >> 63);
    const auto sign = static_cast<std::uint16_t>((swap ? bSignExponent : a.signExponent) & SignBit);
    if (d > 63) [[unlikely]] {
        if (d > 65) return {xs, static_cast<std::uint16_t>(ex | sign)};
        return AddSlow(a, b, negateB != 0);
    }
    // x = xs * 2^63 and y = ys * 2^(63 - d); when subtracting, y's ones'
    // complement, and the 1 that makes it the two's complement in x's empty
    // lowest bit.
    const std::uint64_t yh = ((ys >> 1) >> d) ^ subtract;
    const std::uint64_t yl = (ys << (d ^ 63)) ^ subtract;
    std::uint64_t sl;
    const bool carry = __builtin_add_overflow((xs << 63) | (subtract & 1), yl, &sl);
    const std::uint64_t sh = (xs >> 1) + yh + carry;
    const unsigned lz = static_cast<unsigned>(std::countl_zero(sh)) & 63;  // sh == 0 leaves hi without its leading bit
    const std::uint64_t hi = (sh << lz) | ((sl >> 1) >> (lz ^ 63));
    const std::uint64_t lo = sl << lz;
    const unsigned e = ex + 1 - lz;
    const std::uint64_t r = RoundToNearest(hi, lo);
    if (e - 1u >= MaxExponent - 1u) [[unlikely]]
        return RoundExact(hi, lo, static_cast<int>(e), sign);
    if (!(r >> 63)) [[unlikely]]
        return RoundExact(hi, lo, static_cast<int>(e), sign);
    return {r, static_cast<std::uint16_t>(e | sign)};
}

// The 128-bit product of the significands, normalised by at most one bit and
// rounded once. Fast path of MulSlow; SoftExtendedPortable.FastPathsAgreeWithTheColdPaths
// proves them equal.
SOFT_EXTENDED_INLINE X87Bits Mul(X87Bits a, X87Bits b) noexcept {
    const unsigned ea = ExponentOf(a);
    const unsigned eb = ExponentOf(b);
    SOFT_EXTENDED_REQUIRE_NORMAL(ea, eb, a.significand, b.significand, MulSlow(a, b));
    // The product 2^126 <= ph:pl < 2^128. (Its low half as a separate 64-bit
    // product: GCC then keeps the halves in registers.)
    const auto ph = static_cast<std::uint64_t>((U128{a.significand} * b.significand) >> 64);
    const std::uint64_t pl = a.significand * b.significand;
    const unsigned shift = static_cast<unsigned>(ph >> 63) ^ 1;  // 1 below 2^127
    const std::uint64_t hi = (ph << shift) | ((pl >> 63) & shift);
    const std::uint64_t lo = pl << shift;
    const unsigned e = ea + eb + 1 - shift - Bias;  // wraps below 1
    const std::uint64_t r = RoundToNearest(hi, lo);
    const auto sign = static_cast<std::uint16_t>((a.signExponent ^ b.signExponent) & SignBit);
    if (e - 1u >= MaxExponent - 1u) [[unlikely]]
        return RoundExact(hi, lo, static_cast<int>(e), sign);
    if (!(r >> 63)) [[unlikely]]
        return RoundExact(hi, lo, static_cast<int>(e), sign);
    return {r, static_cast<std::uint16_t>(e | sign)};
}

// The quotient of two significands, a / b, with 64 bits: q and the rounding
// information from the remainder r < b, rounded to nearest even. ge says a >= b.
// Fast path of DivSlow; SoftExtendedPortable.FastPathsAgreeWithTheColdPaths
// proves them equal.
SOFT_EXTENDED_INLINE X87Bits Div(X87Bits a, X87Bits b) noexcept {
    SOFT_EXTENDED_REQUIRE_NORMAL(ExponentOf(a), ExponentOf(b), a.significand, b.significand, DivSlow(a, b));
    const std::uint64_t divisor = b.significand;
    const unsigned ge = a.significand >= divisor;
    const U128 numerator = U128{a.significand} << (64 - ge);  // the quotient has 64 bits
    const std::uint64_t q = static_cast<std::uint64_t>(numerator / divisor);
    const std::uint64_t r = static_cast<std::uint64_t>(numerator) - q * divisor;
    const unsigned e = ExponentOf(a) + (Bias - 1) + ge - ExponentOf(b);
    if (e - 1u >= MaxExponent - 1u) [[unlikely]]
        return DivSlow(a, b);
    // The remainder against half the divisor gives the round bit and whether
    // the rest is zero: r > b - r above the midpoint, r == b - r on it.
    const std::uint64_t rest = divisor - r;
    const std::uint64_t lo =
        (static_cast<std::uint64_t>(r >= rest) << 63) | static_cast<std::uint64_t>(r != rest && r != 0);
    const std::uint64_t rounded = RoundToNearest(q, lo);
    if (!(rounded >> 63)) [[unlikely]]
        return DivSlow(a, b);
    return {rounded, static_cast<std::uint16_t>(e | ((a.signExponent ^ b.signExponent) & SignBit))};
}

// 1 / sqrt at the middle of each of the 768 intervals [i/256, (i+1)/256) of
// [1, 4), in units of 2^-16: floor(sqrt(2^41 / (2i + 1))), built at compile
// time with integer arithmetic.
struct ReciprocalRootTable {
    std::uint16_t entry[768];
};

constexpr std::uint64_t FloorSqrt(std::uint64_t n) noexcept {
    std::uint64_t root = 0;
    for (std::uint64_t bit = std::uint64_t{1} << 31; bit != 0; bit >>= 1)
        if ((root + bit) * (root + bit) <= n) root += bit;
    return root;
}

constexpr ReciprocalRootTable MakeReciprocalRootTable() noexcept {
    ReciprocalRootTable t{};
    for (unsigned i = 256; i < 1024; ++i)
        t.entry[i - 256] = static_cast<std::uint16_t>(FloorSqrt((std::uint64_t{1} << 41) / (2 * i + 1)));
    return t;
}

inline constexpr ReciprocalRootTable ReciprocalRoot = MakeReciprocalRootTable();

// The square root of n = significand * 2^(63 + odd), 2^126 <= n < 2^128, as
// the integer root r (2^63 <= r < 2^64) and rounded to nearest: the result
// has no ties, since (r + 1/2)^2 is never an integer. Returns the rounded
// significand; carry is set if the rounding carried out of 64 bits.
//
// The estimate: x = n / 2^126 in [1, 4) from the top 64 bits of n; 1/sqrt(x)
// from the table (10 bits) and two Newton steps y += y (1 - x y^2) / 2 (about
// 38 bits); r0 = x y; then r = r0 + (n - r0^2) y / 2, within one of the root.
// The exact remainder n - r^2 settles the last unit.
[[gnu::always_inline]] constexpr std::uint64_t RootSignificand(std::uint64_t significand, unsigned odd,
                                                               bool& carry) noexcept {
    const U128 n = U128{significand} << (63 + odd);
    const std::uint64_t x = static_cast<std::uint64_t>(n >> 64);                   // x in units of 2^-62
    std::uint64_t y = std::uint64_t{ReciprocalRoot.entry[(x >> 54) - 256]} << 47;  // units of 2^-63
    for (int step = 0; step < 2; ++step) {
        const std::uint64_t y2 = static_cast<std::uint64_t>((U128{y} * y) >> 63);
        const std::uint64_t xy2 = static_cast<std::uint64_t>((U128{x} * y2) >> 62);
        const auto error = static_cast<std::int64_t>(LeadingBit - xy2);  // 1 - x y^2, units of 2^-63
        y += static_cast<std::uint64_t>(static_cast<std::int64_t>((static_cast<I128>(y) * error) >> 64));
    }
    const U128 r0wide = (U128{x} * y) >> 62;
    const std::uint64_t r0 = r0wide >> 64 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(r0wide);
    const auto residual = static_cast<I128>(n - U128{r0} * r0);  // small: |n - r0^2| < 2^95
    const auto correction = static_cast<std::int64_t>(
        (static_cast<I128>(static_cast<std::int64_t>(residual >> 32)) * static_cast<I128>(y)) >> 95);
    I128 estimate = static_cast<I128>(r0) + correction;
    if (estimate < static_cast<I128>(LeadingBit)) estimate = static_cast<I128>(LeadingBit);
    if (estimate > static_cast<I128>(~std::uint64_t{0})) estimate = static_cast<I128>(~std::uint64_t{0});
    std::uint64_t r = static_cast<std::uint64_t>(estimate);
    // floor(sqrt(n)) and the remainder n - r^2.
    U128 square = U128{r} * r;
    while (square > n) {
        square -= 2 * U128{r} - 1;
        --r;
    }
    U128 remainder = n - square;
    while (remainder > 2 * U128{r}) {
        remainder -= 2 * U128{r} + 1;
        ++r;
    }
    // Round up when n > (r + 1/2)^2 = r^2 + r + 1/4, that is n - r^2 > r.
    const std::uint64_t up = remainder > r;
    r += up;
    carry = r < up;
    return r;
}

// Fast path of SqrtSlow for positive normal operands (both share
// RootSignificand); SoftExtendedPortable.FastPathsAgreeWithTheColdPaths
// proves them equal.
SOFT_EXTENDED_INLINE X87Bits Sqrt(X87Bits a) noexcept {
    const unsigned e = ExponentOf(a);
    // Positive and normal (negative values, zeros, denormals and the rest: cold).
    if ((a.signExponent - 1u >= MaxExponent - 1u) | !(a.significand >> 63)) [[unlikely]]
        return SqrtSlow(a);
    // The unbiased exponent k = e - Bias; the root's exponent is floor(k / 2).
    const unsigned odd = (e - Bias) & 1;
    bool carry = false;
    const std::uint64_t r = RootSignificand(a.significand, odd, carry);
    const unsigned re = (e + Bias - odd) / 2 + carry;  // floor(k / 2) + Bias
    return {r | (static_cast<std::uint64_t>(carry) << 63), static_cast<std::uint16_t>(re)};
}

// Not a number, nor an invalid operand (unnormal, pseudo-infinity, pseudo-NaN).
constexpr bool Ordered(X87Bits a) noexcept {
    const unsigned e = ExponentOf(a);
    return (e == 0) | (static_cast<bool>(a.significand >> 63) & ((e != MaxExponent) | (a.significand == LeadingBit)));
}

// For an ordered value, a signed integer in the order of the values: the
// magnitude's exponent and significand, negated for negative values (both
// zeros give 0; a pseudo-denormal gets the exponent 1 it stands for).
constexpr I128 OrderKey(X87Bits a) noexcept {
    const unsigned e = ExponentOf(a);
    const unsigned exponent = e + ((e == 0) & static_cast<unsigned>(a.significand >> 63));
    const auto magnitude = static_cast<I128>((U128{exponent} << 64) | a.significand);
    return (a.signExponent & SignBit) ? -magnitude : magnitude;
}

// The nearest double's bits. Fast path of DoubleBitsSlow for results that are
// normal doubles; SoftExtendedPortable.FastPathsAgreeWithTheColdPaths proves
// them equal.
SOFT_EXTENDED_INLINE std::uint64_t DoubleBits(X87Bits a) noexcept {
    const unsigned de = ExponentOf(a) - Bias + 1023;  // the double's biased exponent
    if ((de - 1u >= 0x7feu) | !(a.significand >> 63)) [[unlikely]]
        return DoubleBitsSlow(a);
    const std::uint64_t m = a.significand >> 11;  // 53 bits with the leading one
    const std::uint64_t dropped = a.significand & 0x7ff;
    const std::uint64_t up = (dropped > 0x400) | ((dropped == 0x400) & m);
    // The leading one adds 1 to the exponent field; a carry out of the 53 bits
    // adds one more and may give infinity, as it should.
    return (static_cast<std::uint64_t>(a.signExponent >> 15) << 63) + (static_cast<std::uint64_t>(de - 1) << 52) + m +
           up;
}

// Exact: every integer up to 64 bits has an 80-bit value.
constexpr X87Bits FromMagnitude(std::uint64_t magnitude, bool negative) noexcept {
    if (magnitude == 0) return {0, 0};
    const int lz = std::countl_zero(magnitude);
    return {magnitude << lz,
            static_cast<std::uint16_t>((Bias + 63 - static_cast<unsigned>(lz)) | (negative ? SignBit : 0))};
}

// Exact: the double's value, denormal doubles as normal values, NaNs quieted.
constexpr X87Bits FromDoubleBits(std::uint64_t d) noexcept {
    const auto sign = static_cast<std::uint16_t>((d >> 63) << 15);
    const unsigned e = (d >> 52) & 0x7ff;
    const std::uint64_t fraction = d & ((std::uint64_t{1} << 52) - 1);
    if (e == 0x7ff) {
        const std::uint64_t quiet = fraction != 0 ? std::uint64_t{1} << 62 : 0;
        return {LeadingBit | quiet | (fraction << 11), static_cast<std::uint16_t>(MaxExponent | sign)};
    }
    if (e == 0) {
        if (fraction == 0) return {0, sign};
        const int lz = std::countl_zero(fraction);
        return {fraction << lz, static_cast<std::uint16_t>((Bias + 63 - 1074 - static_cast<unsigned>(lz)) | sign)};
    }
    return {LeadingBit | (fraction << 11), static_cast<std::uint16_t>((e - 1023 + Bias) | sign)};
}

constexpr std::int64_t TruncToInt64(X87Bits a) noexcept {
    const unsigned e = ExponentOf(a);
    const bool negative = (a.signExponent & SignBit) != 0;
    if (!Ordered(a)) return 0;
    if (e < Bias) return 0;  // |a| < 1, zeros and denormals
    if (e >= Bias + 63) return negative ? INT64_MIN : INT64_MAX;
    const std::uint64_t magnitude = a.significand >> (Bias + 63 - e);
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

// The 6-byte Real as its 48 bits, byte 0 lowest: the exponent byte (bias 129,
// 0 for the value zero), 39 fraction bits, the sign. Nearest Real, a tie away
// from zero; zero below Real's range, the largest Real of the sign above it
// and for infinities and NaNs; the invalid encodings as the default NaN.
// Fast path of RealLayoutSlow for values well inside Real's range;
// SoftExtendedPortable.FastPathsAgreeWithTheColdPaths proves them equal.
SOFT_EXTENDED_INLINE std::uint64_t RealLayout(X87Bits a) noexcept {
    const unsigned e = ExponentOf(a);
    // Exponents whose Real exponent byte comes out as 1 .. 255 whatever the rounding.
    if (((e - 16255u) >= 254u) | !(a.significand >> 63)) [[unlikely]]
        return RealLayoutSlow(a);
    const std::uint64_t rounded = a.significand + (std::uint64_t{1} << 23);
    const std::uint64_t carry = rounded < a.significand;  // then rounded >> 24 is 0
    const std::uint64_t fraction = (rounded >> 24) & ((std::uint64_t{1} << 39) - 1);
    return (e - 16254 + carry) | (fraction << 8) | (static_cast<std::uint64_t>(a.signExponent >> 15) << 47);
}

constexpr X87Bits FromRealLayout(std::uint64_t raw) noexcept {
    const unsigned e = raw & 0xff;
    if (e == 0) return {0, 0};
    const std::uint64_t fraction = (raw >> 8) & ((std::uint64_t{1} << 39) - 1);
    const auto sign = static_cast<std::uint16_t>(((raw >> 47) & 1) << 15);
    return {LeadingBit | (fraction << 24), static_cast<std::uint16_t>((e + 16254) | sign)};
}

#undef SOFT_EXTENDED_REQUIRE_NORMAL
#undef SOFT_EXTENDED_INLINE

}  // namespace soft_extended_detail

class SoftExtended {
public:
    SoftExtended() = default;  // like a long double: uninitialised unless value-initialised (then +0)
    constexpr explicit SoftExtended(X87Bits bits) noexcept : bits_(bits) {}

    // Exact from every integer type and from double (implicit, as for long double).
    template <std::integral T>
    constexpr SoftExtended(T v) noexcept  // NOLINT(google-explicit-constructor): implicit by design
        : bits_(FromInteger(v)) {}
    constexpr SoftExtended(double d) noexcept  // NOLINT(google-explicit-constructor): implicit by design
        : bits_(soft_extended_detail::FromDoubleBits(__builtin_bit_cast(std::uint64_t, d))) {}
    // A long double would silently go through double; use the bits instead.
    SoftExtended(long double) = delete;

    constexpr X87Bits Bits() const noexcept { return bits_; }

    [[gnu::always_inline]] friend SoftExtended operator+(SoftExtended a, SoftExtended b) noexcept {
        return SoftExtended(soft_extended_detail::Add(a.bits_, b.bits_, 0));
    }
    [[gnu::always_inline]] friend SoftExtended operator-(SoftExtended a, SoftExtended b) noexcept {
        return SoftExtended(soft_extended_detail::Add(a.bits_, b.bits_, soft_extended_detail::SignBit));
    }
    [[gnu::always_inline]] friend SoftExtended operator*(SoftExtended a, SoftExtended b) noexcept {
        return SoftExtended(soft_extended_detail::Mul(a.bits_, b.bits_));
    }
    [[gnu::always_inline]] friend SoftExtended operator/(SoftExtended a, SoftExtended b) noexcept {
        return SoftExtended(soft_extended_detail::Div(a.bits_, b.bits_));
    }
    // The sign flipped, NaNs included, like the hardware's change of sign.
    constexpr SoftExtended operator-() const noexcept {
        return SoftExtended(X87Bits{bits_.significand, static_cast<std::uint16_t>(bits_.signExponent ^ 0x8000)});
    }
    [[gnu::always_inline]] SoftExtended& operator+=(SoftExtended b) noexcept { return *this = *this + b; }
    [[gnu::always_inline]] SoftExtended& operator-=(SoftExtended b) noexcept { return *this = *this - b; }
    [[gnu::always_inline]] SoftExtended& operator*=(SoftExtended b) noexcept { return *this = *this * b; }
    [[gnu::always_inline]] SoftExtended& operator/=(SoftExtended b) noexcept { return *this = *this / b; }

    [[gnu::always_inline]] friend SoftExtended Sqrt(SoftExtended a) noexcept {
        return SoftExtended(soft_extended_detail::Sqrt(a.bits_));
    }

    // IEEE comparisons: a NaN is unordered with everything, -0 == +0.
    friend constexpr bool operator==(SoftExtended a, SoftExtended b) noexcept {
        using namespace soft_extended_detail;
        return Ordered(a.bits_) && Ordered(b.bits_) && OrderKey(a.bits_) == OrderKey(b.bits_);
    }
    friend constexpr bool operator<(SoftExtended a, SoftExtended b) noexcept {
        using namespace soft_extended_detail;
        return Ordered(a.bits_) && Ordered(b.bits_) && OrderKey(a.bits_) < OrderKey(b.bits_);
    }
    friend constexpr bool operator<=(SoftExtended a, SoftExtended b) noexcept {
        using namespace soft_extended_detail;
        return Ordered(a.bits_) && Ordered(b.bits_) && OrderKey(a.bits_) <= OrderKey(b.bits_);
    }
    friend constexpr bool operator!=(SoftExtended a, SoftExtended b) noexcept { return !(a == b); }
    friend constexpr bool operator>(SoftExtended a, SoftExtended b) noexcept { return b < a; }
    friend constexpr bool operator>=(SoftExtended a, SoftExtended b) noexcept { return b <= a; }

    // Nearest double, ties to even, with the double's denormals, overflow to
    // infinity, NaNs quieted and their significand cut to 52 bits.
    [[gnu::always_inline]] double ToDouble() const noexcept {
        return __builtin_bit_cast(double, soft_extended_detail::DoubleBits(bits_));
    }
    // The same, for static_cast<double> as written for long double.
    [[gnu::always_inline]] explicit operator double() const noexcept { return ToDouble(); }

    // Cut toward zero. Out of range the result saturates to the nearest end of
    // the integer type; a NaN (or an invalid operand) gives 0.
    constexpr std::int64_t TruncToInt64() const noexcept { return soft_extended_detail::TruncToInt64(bits_); }
    constexpr std::int32_t TruncToInt32() const noexcept {
        const std::int64_t v = TruncToInt64();
        return static_cast<std::int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
    }

private:
    template <std::integral T>
    static constexpr X87Bits FromInteger(T v) noexcept {
        if constexpr (std::is_signed_v<T>) {
            const auto wide = static_cast<std::int64_t>(v);
            const auto magnitude = wide < 0 ? 0 - static_cast<std::uint64_t>(wide) : static_cast<std::uint64_t>(wide);
            return soft_extended_detail::FromMagnitude(magnitude, wide < 0);
        } else {
            return soft_extended_detail::FromMagnitude(static_cast<std::uint64_t>(v), false);
        }
    }

    X87Bits bits_;
};

static_assert(std::is_trivially_copyable_v<SoftExtended>);

inline X87Bits BitsOf(SoftExtended v) noexcept { return v.Bits(); }

// The Real layout (see RealLayout above) of a value and back; exact widening.
inline std::uint64_t RealLayoutFromBits(X87Bits v) noexcept { return soft_extended_detail::RealLayout(v); }
constexpr X87Bits BitsFromRealLayout(std::uint64_t layout) noexcept {
    return soft_extended_detail::FromRealLayout(layout);
}
