// The level-map display: two grids, or the magnitudes of two fields, side by
// side as 16-level colour maps above a legend of swatches and value labels.
#pragma once

#include <cstdint>

#include "common/grid.h"

// Shows left[i][j] and right[i][j] for i, j < n. The grids are read, never changed.
void ShowRealPair(const Grid& left, const Grid& right, std::int16_t n);

// Shows the magnitudes of the fields (leftRe, leftIm) and (rightRe, rightIm).
// The same grid may be passed in more than one place.
void ShowMagnitudePair(const Grid& leftRe, const Grid& leftIm, const Grid& rightRe, const Grid& rightIm,
                       std::int16_t n);

// The palette colour of a level from 0 to 15: the colour of a map's cells at
// that level and of the legend's swatch for it (pc_colours::LevelIndex). It is
// a palette index, grey or not: the colour it shows is the one the set of
// colours on view gives that index (palettes::All; P changes the set).
std::int16_t GreyLevelColour(std::int16_t level);
