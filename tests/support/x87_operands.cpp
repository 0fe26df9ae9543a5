/*
 * Supplies the operands for tests of 80-bit arithmetic: a fixed list of edge values and a seeded
 * generator of random ones, with text output for failure messages and the length of the random
 * sweeps. All values are built directly from significand and sign-exponent bits, so encodings that
 * arithmetic would not produce can be made too. The generator's methods draw from one shared
 * engine, so a sequence repeats only for the same seed and the same order of calls.
 */
#include "tests/support/x87_operands.h"

#include <cstdio>
#include <cstdlib>

std::string Hex(X87Bits v) {
    char text[32];
    // The text takes 23 characters and the terminating zero: 18 for the significand with its 0x, a
    // colon, and 4 for sign and exponent.
    std::snprintf(text, sizeof text, "0x%016llX:%04X", static_cast<unsigned long long>(v.significand),
                  static_cast<unsigned>(v.signExponent));
    return text;
}

// GoogleTest finds this by argument type and uses it in place of a raw byte dump.
void PrintTo(const X87Bits& v, std::ostream* os) { *os << Hex(v); }

// The division comes before the scale: 1000 becomes 50 in the slower build, and 150 with a scale
// of 3. A count under 20 becomes 0 there, which no scale can raise, so the last line turns it into
// 1. A scale that is not a positive number is ignored.
long SweepCount(long optimisedCount) {
#if defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__)
    long count = optimisedCount;
#else
    long count = optimisedCount / 20;
#endif
    if (const char* scale = std::getenv("FT_SWEEP_SCALE")) {
        const long factor = std::strtol(scale, nullptr, 10);
        if (factor > 0) count *= factor;
    }
    return count > 0 ? count : 1;
}

std::vector<X87Bits> EdgeValues() {
    // Bit 63 is the integer bit, which the 80-bit format stores explicitly. That is why it can
    // disagree with the exponent, as in the pseudo-denormals and unnormals below.
    constexpr std::uint64_t Top = std::uint64_t{1} << 63;
    constexpr std::uint64_t Ones = ~std::uint64_t{0};
    std::vector<X87Bits> v = {
        Pattern(0x0000, 0),
        Pattern(0x8000, 0),  // zeros
        Pattern(0x0000, 1),
        Pattern(0x8000, 1),  // least denormal
        Pattern(0x0000, Top - 1),
        Pattern(0x8000, Top - 1),  // largest denormal
        Pattern(0x0000, 0x4000000000000001u),
        Pattern(0x0000, 3),  // more denormals
        Pattern(0x0000, Top),
        Pattern(0x8000, 0xC000000000000001u),  // pseudo-denormals
        Pattern(0x0001, Top),
        Pattern(0x8001, Top),
        Pattern(0x0001, Ones),     // least normals
        Pattern(0x0002, Top + 1),  //
        Pattern(0x7ffe, Ones),
        Pattern(0xfffe, Ones),
        Pattern(0x7ffe, Top),   // largest finite
        Pattern(0x7ffd, Ones),  //
        Pattern(0x7fff, Top),
        Pattern(0xffff, Top),  // infinities
        Pattern(0xffff, 0xC000000000000000u),
        Pattern(0x7fff, 0xC000000000000000u),  // quiet NaNs
        Pattern(0x7fff, 0xC123456789ABCDEFu),
        Pattern(0xffff, 0xDEADBEEF00000001u),  //
        Pattern(0x7fff, 0xC000000000000001u),
        Pattern(0xffff, 0xC000000000000001u),  //
        Pattern(0x7fff, Top + 1),
        Pattern(0xffff, 0xA000000000000000u),  // signalling NaNs
        Pattern(0x7fff, 0xBFFFFFFFFFFFFFFFu),  //
        Pattern(0x7fff, 0x4000000000000000u),
        Pattern(0x7fff, 0),  // pseudo-NaN, pseudo-infinity
        Pattern(0x3fff, 0x4000000000000000u),
        Pattern(0xbfff, 0),  // unnormal, pseudo-zero
        PowerOfTwo(0),
        PowerOfTwo(0, Top, true),
        PowerOfTwo(0, Top + 1),  // 1, -1, 1 + ulp
        PowerOfTwo(0, Ones),
        PowerOfTwo(-1, Ones),
        PowerOfTwo(-1),  // 2 - ulp, 1 - ulp/2, 1/2
        PowerOfTwo(1, 0xC000000000000000u),
        PowerOfTwo(1, 0xC000000000000000u, true),   // 3, -3
        PowerOfTwo(1, 0xC90FDAA22168C235u),         // pi
        PowerOfTwo(-2, 0xAAAAAAAAAAAAAAABu),        // 1/3
        PowerOfTwo(-4, 0xCCCCCCCCCCCCCCCDu, true),  // -0.1
        PowerOfTwo(62, Ones),
        PowerOfTwo(63),
        PowerOfTwo(63, Ones),  // around 2^63
        PowerOfTwo(8191),
        PowerOfTwo(-8191, Ones),
        PowerOfTwo(-16382 + 64),  // square-root range
    };
    // Distances of 1, 63, 64, 65 and 200 in the exponent from 1, with several
    // significands, both signs.
    for (int d : {1, 63, 64, 65, 200}) {
        for (std::uint64_t s : {Top, Top + 1, Ones, 0xC000000000000000u, 0x8000000000000400u}) {
            v.push_back(PowerOfTwo(d, s));
            // Odd distances make the small value negative: -1, -63 and -65 in the exponent come
            // with a minus sign, -64 and -200 without.
            v.push_back(PowerOfTwo(-d, s, (d & 1) != 0));
        }
    }
    return v;
}

// Braces evaluate from left to right, so the significand is the first draw and the exponent the
// second, whatever the compiler.
X87Bits OperandSource::AnyPattern() { return {gen_(), static_cast<std::uint16_t>(gen_())}; }

// The top bit is forced to 1, so the result is a normal significand. With 4 bits, shifting right
// and left by 60 keeps the top 4 and clears the rest; with 1 bit the result is exactly 2^63. The
// count must be at least 1, since 0 would shift by 64, which is undefined.
std::uint64_t OperandSource::ShortSignificand(int bits) {
    const std::uint64_t top = std::uint64_t{1} << 63;
    if (bits >= 64) return gen_() | top;
    return ((gen_() | top) >> (64 - bits)) << (64 - bits);
}

X87Bits OperandSource::Canonical() {
    // One draw decides both sign and class: bit 0 is the sign, the next six bits choose among 64
    // cases. Zero, infinity, NaN and denormal get 1/64 each, short significands 4/64, full ones
    // the remaining 56/64.
    const std::uint64_t pick = gen_();
    const std::uint16_t sign = (pick & 1) ? 0x8000 : 0;
    switch ((pick >> 1) % 64) {
        case 0: return {0, sign};
        case 1: return {std::uint64_t{1} << 63, static_cast<std::uint16_t>(0x7fff | sign)};
        case 2: return {gen_() | (std::uint64_t{3} << 62), static_cast<std::uint16_t>(0x7fff | sign)};  // quiet NaN
        // The first shift clears the integer bit, so no pseudo-denormal appears; the second varies
        // the number of leading zeros and may leave zero.
        case 3: return {(gen_() >> 1) >> (gen_() % 64), sign};                                          // denormal
        case 4:
        case 5:
        case 6:
        case 7: {
            // Gives 1 to 0x7ffe, leaving out the exponent of denormals and that of infinities and
            // NaNs.
            const unsigned e = 1 + static_cast<unsigned>(gen_() % 0x7ffe);
            return {ShortSignificand(1 + static_cast<int>(gen_() % 40)), static_cast<std::uint16_t>(e | sign)};
        }
        default: {
            const unsigned e = 1 + static_cast<unsigned>(gen_() % 0x7ffe);
            return {gen_() | (std::uint64_t{1} << 63), static_cast<std::uint16_t>(e | sign)};
        }
    }
}

X87Bits OperandSource::NearOne() {
    // 2^-67 is about 7e-21, 2^20 about 1e6.
    const int power = -67 + static_cast<int>(gen_() % 88);
    // A separate draw for the sign keeps it independent of the significand; only its lowest bit is
    // used.
    const std::uint64_t bits = gen_();
    return PowerOfTwo(power, gen_() | (std::uint64_t{1} << 63), (bits & 1) != 0);
}
