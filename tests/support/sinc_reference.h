// The sinc interpolation of a grid written as four nested loops that
// evaluate Sinc for every term: the reference against which the tabulated
// SincReconstruct is checked and timed.
#pragma once

#include <cstdint>

#include "common/grid.h"
#include "common/sinc.h"

inline void SincReconstructDirect(Grid& grid, std::int16_t n) {
    if (n < 1 || n > GridMax) return;
    Grid s;
    for (std::int16_t i = 0; i < GridMax; ++i)
        for (std::int16_t j = 0; j < GridMax; ++j) s[i][j] = grid[i][j];
    for (std::int16_t i = 0; i < n; ++i) {
        for (std::int16_t j = 0; j < n; ++j) {
            const Extended x = (Extended(i) + 0.5) / n;
            const Extended y = (Extended(j) + 0.5) / n;
            Extended sum = 0;
            for (std::int16_t p = 0; p < n; ++p) {
                for (std::int16_t q = 0; q < n; ++q) {
                    const Extended a = (n * x - p) * Pi;
                    const Extended b = (n * y - q) * Pi;
                    sum = s[p][q] * Sinc(a) * Sinc(b) + sum;
                }
            }
            grid[i][j] = sum;
        }
    }
}
