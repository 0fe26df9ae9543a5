// Grids and fields shared by the display, the transforms, the sampling
// operations and the demonstrations.
#pragma once

#include <cstdint>

#include "common/real.h"

constexpr std::int16_t GridMax = 16;

// Element [i][j]: first index i (drawn left to right), second index j (top to bottom).
using Grid = Real[GridMax][GridMax];

// A complex field: its real and its imaginary part.
struct Field {
    Grid Re;
    Grid Im;
};
