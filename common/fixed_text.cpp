#include "common/fixed_text.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int SignificantDigits = 18;

constexpr std::uint64_t Pow10[20] = {1ull,
                                     10ull,
                                     100ull,
                                     1000ull,
                                     10000ull,
                                     100000ull,
                                     1000000ull,
                                     10000000ull,
                                     100000000ull,
                                     1000000000ull,
                                     10000000000ull,
                                     100000000000ull,
                                     1000000000000ull,
                                     10000000000000ull,
                                     100000000000000ull,
                                     1000000000000000ull,
                                     10000000000000000ull,
                                     100000000000000000ull,
                                     1000000000000000000ull,
                                     10000000000000000000ull};

// The 18 significant digits of a positive finite value, as the integer R with
// 10^17 <= R < 10^18 and the decimal exponent k of its first digit, rounded to
// nearest with ties to even as the C library prints them. Exact integer
// arithmetic on the value's 64-bit significand; false where it would not fit.
// Fast path of FixedText; plain form: FixedTextFromDecimalString, the C
// library's conversion; FixedText.IntegerPathAgreesWithTheDecimalStringPath
// proves them equal.
bool Digits18(Extended v, std::uint64_t& digits, int& exp10) {
    std::uint64_t mant;
    std::uint16_t signExp;
    unsigned char raw[sizeof(Extended)];
    std::memcpy(raw, &v, sizeof raw);
    std::memcpy(&mant, raw, 8);
    std::memcpy(&signExp, raw + 8, 2);
    const int e = (signExp & 0x7fff) - 16383 - 63;  // v = mant * 2^e
    if ((signExp & 0x7fff) == 0 || mant == 0) return false;
    int k = static_cast<int>(std::floor(std::log10(static_cast<double>(v))));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int scale = SignificantDigits - 1 - k;
        if (scale < 0 || scale > 19 || e > 0 || e <= -128) return false;
        const unsigned __int128 product = static_cast<unsigned __int128>(mant) * Pow10[scale];
        const int shift = -e;
        unsigned __int128 q = shift == 0 ? product : product >> shift;
        if (shift > 0) {
            const unsigned __int128 rest = product & ((static_cast<unsigned __int128>(1) << shift) - 1);
            const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
            if (rest > half || (rest == half && (q & 1))) ++q;
        }
        if (q >= Pow10[18]) {
            ++k;
        } else if (q < Pow10[17]) {
            --k;
        } else {
            digits = static_cast<std::uint64_t>(q);
            exp10 = k;
            return true;
        }
    }
    return false;
}

}  // namespace

std::string FixedTextFromDecimalString(Extended value, int width, int decimals) {
    if (decimals < 0) decimals = 0;
    const bool negative = value < 0.0L;
    std::string out;
    if (!std::isfinite(value)) {
        out = std::isnan(value) ? "NAN" : (negative ? "-INF" : "INF");
    } else {
        // d.ddddddddddddddddde+XX: exactly 18 significant digits, correctly rounded.
        char sci[64];
        std::snprintf(sci, sizeof sci, "%.*Le", SignificantDigits - 1, std::fabs(value));
        std::string digits;
        const char* p = sci;
        for (; *p && *p != 'e'; ++p)
            if (*p >= '0' && *p <= '9') digits += *p;
        int exp10 = (*p == 'e') ? std::atoi(p + 1) : 0;
        const bool zero = digits.find_first_not_of('0') == std::string::npos;
        if (zero) exp10 = 0;

        // digits[k] has the weight 10^(exp10 - k). Keep those down to 10^-decimals.
        const int keep = exp10 + 1 + decimals;  // how many leading digits survive
        std::string kept;                         // the surviving digits, most significant first
        bool roundUp = false;
        if (keep <= 0) {
            roundUp = keep == 0 && digits[0] >= '5';
        } else {
            for (int k = 0; k < keep; ++k)
                kept += k < static_cast<int>(digits.size()) ? digits[k] : '0';
            roundUp = keep < static_cast<int>(digits.size()) && digits[keep] >= '5';
        }
        // The number as an integer count of 10^-decimals, in decimal digits.
        if (kept.empty()) kept = "0";
        if (roundUp) {
            int k = static_cast<int>(kept.size()) - 1;
            while (k >= 0 && kept[k] == '9') kept[k--] = '0';
            if (k >= 0) ++kept[k];
            else kept.insert(kept.begin(), '1');
        }
        // Leading zeros, so that at least one digit stands before the point.
        while (static_cast<int>(kept.size()) < decimals + 1) kept.insert(kept.begin(), '0');
        const std::size_t intLen = kept.size() - decimals;
        std::size_t firstNonZero = 0;
        while (firstNonZero + 1 < intLen && kept[firstNonZero] == '0') ++firstNonZero;
        out = kept.substr(firstNonZero, intLen - firstNonZero);
        if (decimals > 0) out += '.' + kept.substr(intLen);
        if (negative) out.insert(out.begin(), '-');
    }
    if (static_cast<int>(out.size()) < width) out.insert(out.begin(), width - out.size(), ' ');
    return out;
}

std::string FixedText(Extended value, int width, int decimals) {
    if (decimals < 0 || decimals > 9 || !std::isfinite(value)) return FixedTextFromDecimalString(value, width, decimals);
    const bool negative = value < 0.0L;
    // The count of units of 10^-decimals after both roundings.
    std::uint64_t units = 0;
    if (value != 0.0L) {
        std::uint64_t digits;
        int exp10;
        if (!Digits18(std::fabs(value), digits, exp10)) return FixedTextFromDecimalString(value, width, decimals);
        const int dropped = SignificantDigits - 1 - exp10 - decimals;  // digits cut off at the last decimal
        if (dropped <= 0) {
            if (-dropped > 1) return FixedTextFromDecimalString(value, width, decimals);
            units = digits * Pow10[-dropped];
        } else if (dropped <= 18) {
            units = (digits + 5 * Pow10[dropped - 1]) / Pow10[dropped];  // a first dropped digit of 5 or more rounds up
        }
    }
    char buf[40];
    char* p = buf + sizeof buf;
    std::uint64_t rest = units;
    for (int k = 0; k < decimals; ++k) {
        *--p = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    if (decimals > 0) *--p = '.';
    do {
        *--p = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (negative) *--p = '-';
    const std::size_t length = static_cast<std::size_t>(buf + sizeof buf - p);
    std::string out;
    if (static_cast<int>(length) < width) out.assign(static_cast<std::size_t>(width) - length, ' ');
    out.append(p, length);
    return out;
}
