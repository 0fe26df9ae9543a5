// The sinc interpolation of a grid term by term, with a sine of its own (the
// quadruple-precision reference rounded to the 80-bit format): the reference
// against which SincReconstruct, and through it Sinc, is checked.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "common/grid.h"
#include "common/real.h"
#include "tests/support/quad_reference.h"

// sin(x) from the quadruple-precision reference, rounded to Extended.
inline Extended IndependentSin(Extended x) {
    const quad_reference::Rounded r = quad_reference::Round(quad_reference::Sine(quad_reference::Exact(BitsOf(x))));
    EXPECT_TRUE(r.decided) << "the reference sine cannot round this argument";
    return FromBits(r.value);
}

// sin(x) / x in Extended from the independent sine, and 1 at zero.
inline Extended IndependentSinc(Extended x) {
    if (x == 0) return 1;
    return IndependentSin(x) / x;
}

// The weights are those of four nested loops that take the sinc of every
// term's argument; each distinct (output, sample) pair's is computed once.
inline void SincReconstructDirect(Grid& grid, std::int16_t n) {
    if (n < 1 || n > GridMax) return;
    Grid s;
    for (std::int16_t i = 0; i < GridMax; ++i)
        for (std::int16_t j = 0; j < GridMax; ++j) s[i][j] = grid[i][j];
    Extended weight[GridMax][GridMax];
    for (std::int16_t i = 0; i < n; ++i) {
        const Extended x = (Extended(i) + 0.5) / n;
        for (std::int16_t p = 0; p < n; ++p) weight[i][p] = IndependentSinc((n * x - p) * Pi);
    }
    for (std::int16_t i = 0; i < n; ++i) {
        for (std::int16_t j = 0; j < n; ++j) {
            Extended sum = 0;
            for (std::int16_t p = 0; p < n; ++p)
                for (std::int16_t q = 0; q < n; ++q) sum = s[p][q] * weight[i][p] * weight[j][q] + sum;
            grid[i][j] = sum;
        }
    }
}
