#include "common/fixed_text_bits.h"

#include <bit>
#include <cstdint>
#include <string>

namespace {

using U128 = unsigned __int128;

constexpr std::uint64_t LeadingBit = std::uint64_t{1} << 63;

constexpr std::uint64_t Pow10[20] = {1u,
                                     10u,
                                     100u,
                                     1000u,
                                     10000u,
                                     100000u,
                                     1000000u,
                                     10000000u,
                                     100000000u,
                                     1000000000u,
                                     10000000000u,
                                     100000000000u,
                                     1000000000000u,
                                     10000000000000u,
                                     100000000000000u,
                                     1000000000000000u,
                                     10000000000000000u,
                                     100000000000000000u,
                                     1000000000000000000u,
                                     10000000000000000000u};

// 5^0 .. 5^27, the powers of five that fit in 64 bits.
struct PowersOfFive {
    std::uint64_t value[28];
};
constexpr PowersOfFive MakePowersOfFive() {
    PowersOfFive p{};
    p.value[0] = 1;
    for (int k = 1; k < 28; ++k) p.value[k] = p.value[k - 1] * 5;
    return p;
}
constexpr PowersOfFive Pow5 = MakePowersOfFive();
constexpr int LargestPowerOfFive = 27;

// An unsigned integer of up to Capacity limbs of 64 bits, least significant
// first: room for a significand times 5^4968 (the least denormal scaled to 18
// digits) and for a significand times 2^16320 (the largest values).
class BigUnsigned {
public:
    static constexpr int Capacity = 264;

    explicit BigUnsigned(std::uint64_t v) : size_(v != 0) { limb_[0] = v; }

    void MultiplyBy(std::uint64_t m) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size_; ++i) {
            const U128 p = static_cast<U128>(limb_[i]) * m + carry;
            limb_[i] = static_cast<std::uint64_t>(p);
            carry = static_cast<std::uint64_t>(p >> 64);
        }
        if (carry != 0) limb_[size_++] = carry;
    }

    void MultiplyByPowerOfFive(int n) {
        for (; n > LargestPowerOfFive; n -= LargestPowerOfFive) MultiplyBy(Pow5.value[LargestPowerOfFive]);
        MultiplyBy(Pow5.value[n]);
    }

    void ShiftLeft(int bits) {
        if (size_ == 0) return;
        const int words = bits / 64;
        const int rest = bits % 64;
        const std::uint64_t carried = rest != 0 ? limb_[size_ - 1] >> (64 - rest) : 0;
        for (int i = size_ - 1; i >= 0; --i) {
            const std::uint64_t below = rest != 0 && i > 0 ? limb_[i - 1] >> (64 - rest) : 0;
            limb_[i + words] = (limb_[i] << rest) | below;
        }
        for (int i = 0; i < words; ++i) limb_[i] = 0;
        size_ += words;
        if (carried != 0) limb_[size_++] = carried;
    }

    int BitLength() const { return size_ == 0 ? 0 : 64 * size_ - std::countl_zero(limb_[size_ - 1]); }

    // Bits from..from+63 (zeros above the number).
    std::uint64_t Bits64(int from) const {
        const int w = from / 64;
        const int r = from % 64;
        const std::uint64_t high = r != 0 ? Limb(w + 1) << (64 - r) : 0;
        return (Limb(w) >> r) | high;
    }
    U128 Bits128(int from) const { return Bits64(from) | (static_cast<U128>(Bits64(from + 64)) << 64); }

    // Whether any of the bits below `bit` is set.
    bool AnyBitBelow(int bit) const {
        const int w = bit / 64;
        const int r = bit % 64;
        for (int i = 0; i < w && i < size_; ++i)
            if (limb_[i] != 0) return true;
        return r != 0 && (Limb(w) << (64 - r)) != 0;
    }

    int Compare(const BigUnsigned& other) const {
        if (size_ != other.size_) return size_ < other.size_ ? -1 : 1;
        for (int i = size_ - 1; i >= 0; --i)
            if (limb_[i] != other.limb_[i]) return limb_[i] < other.limb_[i] ? -1 : 1;
        return 0;
    }

    // *this -= q * d, for a result that is not negative.
    void SubtractMultiple(const BigUnsigned& d, std::uint64_t q) {
        std::uint64_t carry = 0;
        std::uint64_t borrow = 0;
        for (int i = 0; i < size_; ++i) {
            const U128 p = static_cast<U128>(d.Limb(i)) * q + carry;
            carry = static_cast<std::uint64_t>(p >> 64);
            const U128 t = static_cast<U128>(limb_[i]) - static_cast<std::uint64_t>(p) - borrow;
            limb_[i] = static_cast<std::uint64_t>(t);
            borrow = static_cast<std::uint64_t>(t >> 64) != 0;
        }
        while (size_ > 0 && limb_[size_ - 1] == 0) --size_;
    }

private:
    std::uint64_t Limb(int i) const { return i < size_ ? limb_[i] : 0; }

    std::uint64_t limb_[Capacity];
    int size_;
};

// q rounded to nearest with ties to even, from whether the rest is above,
// at or below one half.
std::uint64_t RoundByHalf(std::uint64_t q, int restAgainstHalf) {
    return q + (restAgainstHalf > 0 || (restAgainstHalf == 0 && (q & 1)));
}

// n / 2^shift rounded to nearest, ties to even, for a quotient below 2^64.
std::uint64_t ShiftRound(U128 n, int shift) {
    if (shift >= 128) return 0;
    if (shift <= 0) return static_cast<std::uint64_t>(n << -shift);
    const auto q = static_cast<std::uint64_t>(n >> shift);
    const U128 rest = n & ((static_cast<U128>(1) << shift) - 1);
    const U128 half = static_cast<U128>(1) << (shift - 1);
    return RoundByHalf(q, rest > half ? 1 : rest == half ? 0 : -1);
}

std::uint64_t ShiftRound(const BigUnsigned& n, int shift) {
    const std::uint64_t q = n.Bits64(shift);
    const bool roundBit = n.Bits64(shift - 1) & 1;
    const bool sticky = n.AnyBitBelow(shift - 1);
    return RoundByHalf(q, roundBit ? (sticky ? 1 : 0) : -1);
}

// n / d rounded to nearest, ties to even, for a quotient below 2^64. The
// quotient estimated from the top bits (floor of the top 128 bits of n over
// the top 64 bits of d plus one) is at most 3 below the true one.
std::uint64_t DivideRound(BigUnsigned& n, const BigUnsigned& d) {
    const int bits = d.BitLength();
    if (bits <= 64) {
        const std::uint64_t divisor = d.Bits64(0);
        const U128 dividend = n.Bits128(0);
        const auto q = static_cast<std::uint64_t>(dividend / divisor);
        const auto r = static_cast<std::uint64_t>(dividend - static_cast<U128>(q) * divisor);
        const std::uint64_t rest = divisor - r;
        return RoundByHalf(q, r > rest ? 1 : r == rest ? 0 : -1);
    }
    const int shift = bits - 64;
    std::uint64_t q = static_cast<std::uint64_t>(n.Bits128(shift) / (static_cast<U128>(d.Bits64(shift)) + 1));
    n.SubtractMultiple(d, q);
    while (n.Compare(d) >= 0) {
        n.SubtractMultiple(d, 1);
        ++q;
    }
    // The remainder n against half of d: 2n against d.
    n.ShiftLeft(1);
    return RoundByHalf(q, n.Compare(d));
}

// significand * 2^e2 * 10^scale rounded to nearest, ties to even, for a
// result below 2^64 (the caller's scale keeps it near 10^18).
std::uint64_t ScaleRound(std::uint64_t significand, int e2, int scale) {
    if (scale >= 0) {
        // significand * 5^scale * 2^(e2 + scale); the power of two is
        // negative, since the significand alone is above 10^19.
        const int shift = -(e2 + scale);
        if (scale <= LargestPowerOfFive) return ShiftRound(static_cast<U128>(significand) * Pow5.value[scale], shift);
        BigUnsigned n(significand);
        n.MultiplyByPowerOfFive(scale);
        return ShiftRound(n, shift);
    }
    // significand * 2^(e2 - m) / 5^m with m = -scale.
    const int m = -scale;
    BigUnsigned n(significand);
    BigUnsigned d(1);
    d.MultiplyByPowerOfFive(m);
    if (e2 - m >= 0) {
        n.ShiftLeft(e2 - m);
    } else {
        d.ShiftLeft(m - e2);
    }
    return DivideRound(n, d);
}

// A finite nonzero value as significand * 2^e2 with the leading bit set;
// false for zeros, infinities, NaNs and invalid encodings.
bool Normalise(X87Bits v, std::uint64_t& significand, int& e2) {
    const int field = v.signExponent & 0x7fff;
    if (field == 0x7fff || v.significand == 0) return false;
    if (field != 0 && !(v.significand >> 63)) return false;  // unnormal
    const int lz = std::countl_zero(v.significand);
    significand = v.significand << lz;
    e2 = (field == 0 ? 1 : field) - lz - 16383 - 63;  // denormals have the weight of exponent 1
    return true;
}

// floor(p * log10(2)) for |p| < 20000, or one off it where p * log10(2) lies
// within 1e-5 of an integer.
int FloorLog10OfPowerOfTwo(int p) { return static_cast<int>((static_cast<std::int64_t>(p) * 1292913986) >> 32); }

bool DigitsOfNormalised(std::uint64_t significand, int e2, SignificantDigits& out) {
    // The value lies in [2^b, 2^(b+1)), b = e2 + 63: its decimal exponent is
    // the estimate or one off it, and the scaled result settles which.
    int k = FloorLog10OfPowerOfTwo(e2 + 63);
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::uint64_t r = ScaleRound(significand, e2, 17 - k);
        if (r >= Pow10[18]) {
            ++k;
        } else if (r < Pow10[17]) {
            --k;
        } else {
            out = {r, k};
            return true;
        }
    }
    return false;
}

char* WriteDecimal(char* end, std::uint64_t v) {
    do {
        *--end = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    return end;
}

}  // namespace

bool SignificantDigitsOf(X87Bits value, SignificantDigits& out) {
    std::uint64_t significand;
    int e2;
    return Normalise(value, significand, e2) && DigitsOfNormalised(significand, e2, out);
}

// INF, -INF or NAN, right-aligned in `width`.
std::string NonFiniteText(X87Bits value, bool negative, bool invalid, int width) {
    const bool infinity = !invalid && value.significand == LeadingBit;
    std::string out = infinity ? (negative ? "-INF" : "INF") : "NAN";
    if (static_cast<int>(out.size()) < width)
        out.insert(out.begin(), static_cast<std::size_t>(width) - out.size(), ' ');
    return out;
}

// The count of units of 10^-decimals after both roundings, as its decimal
// digits (in `head`, a number below 10^19) followed by `zeros` zeros.
struct RoundedUnits {
    std::uint64_t head = 0;
    int zeros = 0;
};

RoundedUnits UnitsOf(std::uint64_t significand, int e2, int decimals) {
    RoundedUnits units;
    SignificantDigits d;
    // A value below 10^-(decimals + 1) rounds to zero units; the estimate of
    // its decimal exponent is at most one below the true one.
    if (FloorLog10OfPowerOfTwo(e2 + 63) + 1 > -decimals - 2 && DigitsOfNormalised(significand, e2, d)) {
        const int dropped = 17 - d.exponent10 - decimals;  // digits cut off after the last decimal
        if (dropped <= 0) {
            units.head = d.digits;
            units.zeros = -dropped;
        } else if (dropped <= 18) {
            // A first dropped digit of 5 or more rounds up.
            units.head = (d.digits + 5 * Pow10[dropped - 1]) / Pow10[dropped];
        }
    }
    return units;
}

std::string FixedTextFromBits(X87Bits value, int width, int decimals) {
    if (decimals < 0) decimals = 0;
    const bool negative = (value.signExponent & 0x8000) != 0;
    const int field = value.signExponent & 0x7fff;
    const bool invalid = field != 0 && !(value.significand >> 63);
    if (field == 0x7fff || invalid) return NonFiniteText(value, negative, invalid, width);

    std::uint64_t significand;
    int e2;
    const bool nonzero = Normalise(value, significand, e2);
    const RoundedUnits units = nonzero ? UnitsOf(significand, e2, decimals) : RoundedUnits{};
    const std::uint64_t head = units.head;
    const int zeros = units.zeros;

    char digits[20];
    char* const digitsEnd = digits + sizeof digits;
    const char* first = WriteDecimal(digitsEnd, head);
    const int headLength = static_cast<int>(digitsEnd - first);
    // Leading zeros, so that at least one digit stands before the point.
    const int digitCount = headLength + zeros;
    const int leading = digitCount < decimals + 1 ? decimals + 1 - digitCount : 0;
    const int total = digitCount + leading;
    const int length = (nonzero && negative) + total + (decimals > 0);
    const int pad = width > length ? width - length : 0;
    std::string out(static_cast<std::size_t>(pad + length), ' ');
    char* p = out.data() + pad;
    if (nonzero && negative) *p++ = '-';
    // The digit string: `leading` zeros, the head, `zeros` zeros; the point
    // before the last `decimals` of them.
    const int point = total - decimals;
    for (int k = 0; k < total; ++k) {
        if (k == point && decimals > 0) *p++ = '.';
        char c = '0';
        if (k >= leading && k < leading + headLength) c = first[k - leading];
        *p++ = c;
    }
    return out;
}
