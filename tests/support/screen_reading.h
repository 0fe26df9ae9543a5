// Reading the graphics screen back in tests: pixels, the level of a map
// cell, and whether a legend label shows a given text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "graph/screen.h"

namespace support {

using graph::Frame;

int Pixel(const Frame& f, int x, int y);
// The level (0..15) shown by cell [i][j] of the left (side 0) or right
// (side 1) image of an n x n map; -1 when the cell is not of one level colour.
int CellLevel(const Frame& f, int side, int n, int i, int j);
// Every level of an n x n image, [i][j].
std::vector<std::vector<int>> ImageLevels(const Frame& f, int side, int n);
// Whether label m of the left (side 0) or right (side 1) image shows `text`
// in vertical text, read from bottom to top, over the legend's background.
testing::AssertionResult LabelIs(const Frame& f, int side, int m, const std::string& text);

}  // namespace support
