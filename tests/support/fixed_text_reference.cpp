/*
 * Formats a long double as fixed-point text by letting the C library print 18 significant digits
 * and then doing the rest on decimal characters. Both functions start from the same scientific
 * text and split it at the 'e' into digits and exponent. Cutting, rounding and carrying are done
 * on the digit string, so no further binary arithmetic touches the value.
 */
#include "tests/support/fixed_text_reference.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int SignificantDigitCount = 18;

// d.ddddddddddddddddde+XX: exactly 18 significant digits, correctly rounded.
std::string ScientificText(long double magnitude) {
    char sci[64];
    std::snprintf(sci, sizeof sci, "%.*Le", SignificantDigitCount - 1, magnitude);
    return sci;
}

}  // namespace

// The digits are read as one integer and the exponent belongs to the first of them: 1.5 gives
// 150000000000000000 and 0. When the result is false, out is left untouched.
bool ReferenceSignificantDigits(long double value, SignificantDigits& out) {
    if (!std::isfinite(value) || value == 0.0L) return false;
    const std::string sci = ScientificText(std::fabs(value));
    std::uint64_t digits = 0;
    std::size_t p = 0;
    for (; p < sci.size() && sci[p] != 'e'; ++p)
        if (sci[p] >= '0' && sci[p] <= '9') digits = digits * 10 + static_cast<std::uint64_t>(sci[p] - '0');
    out = {digits, std::atoi(sci.c_str() + p + 1)};
    return true;
}

std::string ReferenceFixedText(long double value, int width, int decimals) {
    if (decimals < 0) decimals = 0;
    const bool negative = value < 0.0L;
    std::string out;
    if (!std::isfinite(value)) {
        out = std::isnan(value) ? "NAN" : (negative ? "-INF" : "INF");
    } else {
        const std::string sci = ScientificText(std::fabs(value));
        std::string digits;
        const char* p = sci.c_str();
        for (; *p && *p != 'e'; ++p)
            if (*p >= '0' && *p <= '9') digits += *p;
        int exp10 = (*p == 'e') ? std::atoi(p + 1) : 0;
        const bool zero = digits.find_first_not_of('0') == std::string::npos;
        if (zero) exp10 = 0;

        // digits[k] has the weight 10^(exp10 - k). Keep those down to 10^-decimals.
        const int keep = exp10 + 1 + decimals;  // how many leading digits survive
        std::string kept;                       // the surviving digits, most significant first
        bool roundUp = false;
        // No digit survives. With keep 0 the first digit is the one just below the last place, so
        // 0.05 to one decimal becomes 0.1; with keep negative the value is under a tenth of that
        // place and cannot round up.
        if (keep <= 0) {
            roundUp = keep == 0 && digits[0] >= '5';
        } else {
            for (int k = 0; k < keep; ++k) kept += k < static_cast<int>(digits.size()) ? digits[k] : '0';
            roundUp = keep < static_cast<int>(digits.size()) && digits[keep] >= '5';
        }
        // The number as an integer count of 10^-decimals, in decimal digits.
        if (kept.empty()) kept = "0";
        if (roundUp) {
            // The carry runs left through nines and may add a digit: 9.99 to one decimal goes from
            // "99" to "100", shown as 10.0.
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
        // The sign comes from the value before rounding, so -0.01 to one decimal reads "-0.0",
        // while a negative zero gets no sign.
        if (negative) out.insert(out.begin(), '-');
    }
    if (static_cast<int>(out.size()) < width) out.insert(out.begin(), width - out.size(), ' ');
    return out;
}
