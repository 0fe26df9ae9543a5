// Operations on the n x n square at the top left of a grid: enlarging by two,
// thinning to the even samples, and sinc interpolation from all samples.
// Each does nothing for n outside 1 .. 16, so that it cannot reach outside
// the grid.
#pragma once

#include <cstdint>

#include "common/grid.h"

// new[i][j] = grid[i div 2][j div 2] for i, j < n, from the values at entry.
// Elements outside the n x n square keep their values.
void ExpandByTwo(Grid& grid, const std::int16_t& n);

// For the 2 x 2 blocks with corners (2I, 2J), I, J = 0 .. (n-1) div 2: the
// corner keeps its value, the other three elements become 0. For odd n the
// last blocks reach index n, one beyond the square.
void KeepEvenSamples(Grid& grid, std::int16_t n);

// grid[I][J] = sum over P, Q < n of S[P][Q] sinc(pi (I + 1/2 - P))
// sinc(pi (J + 1/2 - Q)), with S the grid at entry: the interpolation half a
// sample beyond every element of the square. Sums are formed in Extended.
// Elements outside the square are not written.
void SincReconstruct(Grid& grid, std::int16_t n);
