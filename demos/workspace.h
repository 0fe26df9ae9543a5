// The program-wide workspace of the graphics demonstrations.
#pragma once

#include <cstdint>

#include "common/grid.h"

extern Field FieldA;
extern Field FieldB;
// Rows and columns in use: 8 or 16.
extern std::int16_t GridSize;

// Exchanges the diagonally opposite quadrants of the n x n block of (re, im),
// so that the zero-frequency term of a spectrum moves from [0][0] to [n/2][n/2].
// For an odd n the last row and column keep their values; n above 16 is
// refused and changes nothing.
void CentreQuadrants(Grid& re, Grid& im, std::int16_t n);
