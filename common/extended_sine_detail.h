// The two evaluations behind SineBits and CosineBits, one at a time, for the
// tests: the fast one in 128-bit fixed point with its error bound, and the
// slow one in 256, 512 or 1024 bits that decides what the fast one cannot.
#pragma once

#include <cstdint>

#include "common/x87_bits.h"

namespace extended_sine_detail {

enum class Function { Sine, Cosine };

// The magnitude of sin x or cos x as y * 2^exponent, y with its top bit set,
// within `error` units of y's last bit. Only for normal x with
// 2^-32 <= |x|; `valid` is false for any other x.
struct Approximation {
    bool valid;
    bool negative;
    unsigned __int128 y;
    int exponent;
    std::uint64_t error;
};
Approximation Fast(X87Bits x, Function f);

// The fast evaluation rounded: `decided` is false where the error bound
// leaves both neighbours of a midpoint possible (then `value` is meaningless).
struct Rounded {
    bool decided;
    X87Bits value;
};
Rounded FastRounded(X87Bits x, Function f);

// The slow evaluation with `words` 64-bit words (4, 8 or 16), for the same
// arguments as Fast. `top` holds its first two words (most significant
// first, top bit set): the magnitude is (top[0] 2^64 + top[1] + rest) 2^(exponent - 128).
struct Wide {
    bool valid;
    Rounded rounded;
    std::uint64_t top[2];
    int exponent;
    bool negative;
};
Wide Slow(X87Bits x, Function f, int words);

// Table entry j of sin(j/256) and cos(j/256) times 2^128, j = 0 .. Entries - 1.
extern const int TableEntries;
void TableEntry(int j, unsigned __int128& sine, unsigned __int128& cosine);

// The binary digits of 2/pi from weight 2^-(64 k + 1) on (word k), and of pi/4.
extern const int TwoOverPiTableWords;
std::uint64_t TwoOverPiWord(int k);
extern const int PiOverFourTableWords;
std::uint64_t PiOverFourWord(int k);

}  // namespace extended_sine_detail
