// Operands for the tests of the 80-bit arithmetic: named patterns, random
// generators over the whole format and over the range the program uses, and
// the size of the random sweeps.
#pragma once

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "common/x87_bits.h"

// "0xC90FDAA22168C235:4000", for failure messages.
std::string Hex(X87Bits v);
void PrintTo(const X87Bits& v, std::ostream* os);

// A pattern with a biased exponent (sign in bit 15) and significand.
constexpr X87Bits Pattern(std::uint16_t signExponent, std::uint64_t significand) { return {significand, signExponent}; }

// 1 * 2^power with the given significand bits, for the exponents of normal numbers.
constexpr X87Bits PowerOfTwo(int power, std::uint64_t significand = std::uint64_t{1} << 63, bool negative = false) {
    return {significand, static_cast<std::uint16_t>((16383 + power) | (negative ? 0x8000 : 0))};
}

// How many random cases a sweep runs: the count given for the optimised build,
// a twentieth of it in a build without optimisation (the sanitizer build), and
// multiplied by FT_SWEEP_SCALE where that is set (for a longer soak).
long SweepCount(long optimisedCount);

// Values at the edges of the format: both zeros, the least and largest
// denormals, pseudo-denormals, the least and largest normals, infinities,
// quiet and signalling NaNs with several significands, the invalid encodings,
// values around 1 and at exponent distances 1, 63, 64, 65 and 200 from it.
std::vector<X87Bits> EdgeValues();

class OperandSource {
public:
    explicit OperandSource(std::uint64_t seed) : gen_(seed) {}

    std::uint64_t Next() { return gen_(); }

    // All 80 bits at random: every class of value, the invalid encodings included.
    X87Bits AnyPattern();
    // A random sign and exponent over the whole range and a random
    // significand, encoded as the arithmetic would produce it (denormals at
    // exponent 0); now and then a zero, an infinity, a NaN, or a significand
    // with few bits set.
    X87Bits Canonical();
    // |x| from about 1e-20 to 1e6 with either sign, the range of the program.
    X87Bits NearOne();
    // A significand with only its top `bits` bits random (the rest zero), for
    // exact products and sums that end on a tie.
    std::uint64_t ShortSignificand(int bits);

private:
    std::mt19937_64 gen_;
};
