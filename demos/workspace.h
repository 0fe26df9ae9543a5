// The program-wide workspace of the graphics demonstrations.
#pragma once

#include <cstdint>

#include "common/grid.h"

extern Field FieldA;
extern Field FieldB;
// Rows and columns in use: 8 or 16.
extern std::int16_t GridSize;
