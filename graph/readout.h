// What a screen of level maps was drawn from, kept with the frame for a device
// that reads a value out under the pointer or walks the cells with a key: the
// images' values and levels, where their cells lie, the legend's swatches and
// the texts of its labels; or for a plot of points (option 1's picture), each
// point's place and values and where it stands. The drawing above fills it
// in; this room only carries it beside the frame and reads it, and knows no
// layout of its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "common/extended.h"

namespace graph {

// The most cells across an image, and the longest label text kept.
inline constexpr int ReadoutCellsMax = 16;
inline constexpr int ReadoutLabelMax = 47;

// A rectangle of the frame, both corners included.
struct ReadoutRect {
    int left, top, right, bottom;
    bool operator==(const ReadoutRect&) const = default;
};

// One image: n x n cells of side `cell`, cell [i][j] (i across, j down) at
// left + i * cell, top + j * cell; its value values[i * n + j] (a Real, as
// the double it is exactly), drawn at level levels[i * n + j]; the text of
// legend label m as drawn (the value at which level m begins), and the least
// value of each level (level 0: minus infinity; a level no value reaches:
// plus infinity). A flat image is drawn at one level whatever its values.
struct ReadoutImage {
    char name[8];
    int n;
    int left, top, cell;
    bool flat;
    std::array<double, ReadoutCellsMax * ReadoutCellsMax> values;
    std::array<std::uint8_t, ReadoutCellsMax * ReadoutCellsMax> levels;
    std::array<double, 16> least;
    std::array<std::array<char, ReadoutLabelMax + 1>, 16> labels;  // each ended by a zero
};

// The most points of a plot, and the longest name of what a point's place is
// a fraction of.
inline constexpr int ReadoutPointsMax = 200;
inline constexpr int ReadoutUnitMax = 7;

// One point of a plot: the column it stands at, the pixels a device outlines
// for it (both corners included), its place as a fraction of the plot's unit,
// its true value and the value rebuilt there, as computed (80-bit).
struct ReadoutPoint {
    int column;
    ReadoutRect mark;
    Extended place, truth, rebuilt;
};

// A plot's points, from left to right: over `area` the point whose column is
// nearest the pointer's is read out. `unit` (ended by a zero) names what the
// places are fractions of ("period").
struct ReadoutPoints {
    int count;
    ReadoutRect area;
    std::array<char, ReadoutUnitMax + 1> unit;
    std::array<ReadoutPoint, ReadoutPointsMax> point;
};

// A screen's readout: two images and the 16 swatches of the legend, or
// (without images, images == 0) a plot's points. With neither (images == 0,
// points.count == 0) nothing is read out. A plain block of bytes, copied as
// one.
struct Readout {
    int images;
    std::array<ReadoutImage, 2> image;
    std::array<ReadoutRect, 16> swatch;
    ReadoutPoints points;
};
static_assert(std::is_trivially_copyable_v<Readout>);

// An empty readout: no images, no points, nothing read out.
Readout NoReadout();

// Whether a readout has cells to read out and walk: images, or points.
bool HasCells(const Readout& readout);

// A cell of a readout: image 0 (left) or 1 (right), i across, j down; or a
// plot's point i (image PointsImage, j 0).
inline constexpr int PointsImage = 2;
struct ReadoutCell {
    int image, i, j;
    bool operator==(const ReadoutCell&) const = default;
};

// The cell under a point of the frame, if any.
std::optional<ReadoutCell> CellAt(const Readout& readout, int x, int y);

// What a point of the frame reads out: over a cell, e.g.
// "right [8][8] = 3072, level 15 (3072.00 and up)"; where no value of an
// image reaches level 15, over a cell at level 14 that holds its largest value
// or one of the same two decimals as label 15, also where the legend's label
// 15 stands to it, e.g.
// "right [4][4] = 32.00, level 14 (29.87 to 32.00), the top of the range:
// level 15's label rounds to the same 32.00" (or "... level 15 begins just
// above it, at 32.01" where the value's two decimals differ from the label);
// over a legend swatch,
// that level's range in both images, e.g.
// "level 3: left 0.60 to 0.80, right 2.60 to 2.80"; over a plot's area, its
// point nearest the pointer's column (PointText); elsewhere empty.
std::string ReadoutAt(const Readout& readout, int x, int y);

// The text of one cell, as ReadoutAt gives it over that cell.
std::string CellText(const Readout& readout, ReadoutCell cell);

// The text of point k (from 0) of a plot: counted from 1, its place to three
// decimals, the true and the rebuilt values and their difference (rebuilt
// less true) as option 1 prints values, e.g.
// "point 17 at 0.825 of the period: true -0.891, rebuilt -0.885, difference 0.006".
std::string PointText(const ReadoutPoints& points, int k);

// A value with four significant digits, its sign kept: 3072, 17.07, 0.2000,
// -1.000, 0; from 10 000 up its whole number, below 0.0001 in the form
// 1.234e-05.
std::string ValueText(double value);

// The keyboard walk through the cells: every cell of the first image row by
// row (across, then down), then those of the second, or a plot's points from
// left to right, and round again. From no cell, the first (Next) or the last
// (Previous). No cell without images or points.
std::optional<ReadoutCell> NextCell(const Readout& readout, std::optional<ReadoutCell> from);
std::optional<ReadoutCell> PreviousCell(const Readout& readout, std::optional<ReadoutCell> from);

// The pixels a cell covers in the frame (a point's: its mark), both corners
// included: the device outlines the cell along them (on its own picture, not
// in the frame).
ReadoutRect CellRect(const Readout& readout, ReadoutCell cell);

}  // namespace graph
