// Reading a screen's readout: the cell, swatch or plotted point under a point
// of the frame, its text, and the keyboard walk through the cells.
#include "graph/readout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "common/fixed_text.h"

namespace graph {

namespace {

// Both edges count as inside, so a rectangle whose right is less than its left, such as the {0, 0,
// -1, -1} of CellRect, contains no point.
bool Inside(const ReadoutRect& r, int x, int y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

// Label m of an image as the legend prints it, without the blanks that
// right-align it.
std::string LabelOf(const ReadoutImage& image, int m) {
    // The loop needs the closing zero of the label: it stops there when a label is all blanks, and
    // the result is then empty.
    const char* text = image.labels[static_cast<std::size_t>(m)].data();
    while (*text == ' ') ++text;
    return text;
}

// The range of level m of an image, as its legend gives it.
std::string RangeOf(const ReadoutImage& image, int m) {
    // A flat image has a single level, so label 0 stands for its one value whatever m is asked
    // for.
    if (image.flat) return "flat, all " + LabelOf(image, 0);
    // Level 15 has no upper bound to print: label m + 1 would be entry 16, past the end of the
    // array.
    if (m == 15) return LabelOf(image, 15) + " and up";
    return LabelOf(image, m) + " to " + LabelOf(image, m + 1);
}

int CellsOf(const ReadoutImage& image) { return image.n * image.n; }

// Where no value reaches level 15 (a range of a power of two puts the maximum
// just below min + 15 * step) and a cell at level 14 holds its image's largest
// value, or one whose two decimals are label 15's, what the legend's label 15
// is to it: the same text as the value's own two decimals, or the level just
// above it. Empty for every other cell.
std::string TopOfRange(const ReadoutImage& image, std::size_t k) {
    if (image.flat || image.levels[k] != 14 || image.least[15] != std::numeric_limits<double>::infinity()) return {};
    const std::string label = LabelOf(image, 15);
    const std::string own = FixedText(Extended(image.values[k]), 0, 2);
    const auto end = image.values.begin() + CellsOf(image);
    if (own != label && image.values[k] != *std::max_element(image.values.begin(), end)) return {};
    return own == label ? ", the top of the range: level 15's label rounds to the same " + label
                        : ", the top of the range: level 15 begins just above it, at " + label;
}

// The cells of the walk, numbered: the first image's row by row, then the
// second's; or the plot's points.
int IndexOf(const Readout& readout, ReadoutCell cell) {
    if (cell.image == PointsImage) return cell.i;
    int index = 0;
    for (int k = 0; k < cell.image; ++k) index += CellsOf(readout.image[static_cast<std::size_t>(k)]);
    return index + cell.j * readout.image[static_cast<std::size_t>(cell.image)].n + cell.i;
}

ReadoutCell CellOfIndex(const Readout& readout, int index) {
    if (readout.images == 0) return {PointsImage, index, 0};
    int image = 0;
    while (index >= CellsOf(readout.image[static_cast<std::size_t>(image)])) {
        index -= CellsOf(readout.image[static_cast<std::size_t>(image)]);
        ++image;
    }
    const int n = readout.image[static_cast<std::size_t>(image)].n;
    return {image, index % n, index / n};
}

int CellCount(const Readout& readout) {
    if (readout.images == 0) return std::max(readout.points.count, 0);
    int count = 0;
    for (int k = 0; k < readout.images; ++k) count += CellsOf(readout.image[static_cast<std::size_t>(k)]);
    return count;
}

bool Valid(const Readout& readout, ReadoutCell cell) {
    if (cell.image == PointsImage)
        return readout.images == 0 && cell.i >= 0 && cell.i < readout.points.count && cell.j == 0;
    if (cell.image < 0 || cell.image >= readout.images) return false;
    const int n = readout.image[static_cast<std::size_t>(cell.image)].n;
    return cell.i >= 0 && cell.i < n && cell.j >= 0 && cell.j < n;
}

// The plot's point whose column is nearest x (the first of two as near).
std::optional<ReadoutCell> PointAt(const ReadoutPoints& points, int x, int y) {
    if (points.count <= 0 || !Inside(points.area, x, y)) return std::nullopt;
    int nearest = 0;
    for (int k = 1; k < points.count; ++k)
        if (std::abs(points.point[static_cast<std::size_t>(k)].column - x) <
            std::abs(points.point[static_cast<std::size_t>(nearest)].column - x))
            nearest = k;
    return ReadoutCell{PointsImage, nearest, 0};
}

}  // namespace

Readout NoReadout() {
    Readout readout{};
    readout.images = 0;
    readout.points.count = 0;
    return readout;
}

bool HasCells(const Readout& readout) { return CellCount(readout) > 0; }

std::optional<ReadoutCell> CellAt(const Readout& readout, int x, int y) {
    if (readout.images == 0) return PointAt(readout.points, x, y);
    for (int k = 0; k < readout.images; ++k) {
        const ReadoutImage& image = readout.image[static_cast<std::size_t>(k)];
        if (image.n <= 0 || image.cell <= 0) continue;
        const int dx = x - image.left, dy = y - image.top;
        const int side = image.n * image.cell;
        if (dx < 0 || dy < 0 || dx >= side || dy >= side) continue;
        return ReadoutCell{k, dx / image.cell, dy / image.cell};
    }
    return std::nullopt;
}

std::string ValueText(double value) {
    if (value == 0) return "0";
    char text[64];
    const double magnitude = std::fabs(value);
    // The four digits and the power of ten of the value rounded to them.
    std::snprintf(text, sizeof text, "%.3e", value);
    // The power is read after rounding, so a carry counts: 9999.6 prints as 1.000e+04 and is shown
    // as 10000. Infinities and NaN print without an e and keep power 0.
    const char* e = std::strchr(text, 'e');
    const int power = e != nullptr ? std::atoi(e + 1) : 0;
    // Powers -4 to 3 get 3 - power decimals: 17.07 has power 1 and two decimals, 0.2 has power -1
    // and four, giving 0.2000.
    if (power >= 4 || magnitude >= 1e4) std::snprintf(text, sizeof text, "%.0f", value);
    else if (power < -4) return text;
    else std::snprintf(text, sizeof text, "%.*f", 3 - power, value);
    return text;
}

std::string PointText(const ReadoutPoints& points, int k) {
    if (k < 0 || k >= points.count) return {};
    const ReadoutPoint& p = points.point[static_cast<std::size_t>(k)];
    const std::string unit(points.unit.data(), std::find(points.unit.begin(), points.unit.end(), '\0'));
    return "point " + std::to_string(k + 1) + " at " + FixedText(p.place, 1, 3) + " of the " + unit + ": true " +
           FixedText(p.truth, 1, 3) + ", rebuilt " + FixedText(p.rebuilt, 1, 3) + ", difference " +
           FixedText(p.rebuilt - p.truth, 1, 3);
}

std::string CellText(const Readout& readout, ReadoutCell cell) {
    if (!Valid(readout, cell)) return {};
    if (cell.image == PointsImage) return PointText(readout.points, cell.i);
    const ReadoutImage& image = readout.image[static_cast<std::size_t>(cell.image)];
    const auto k = static_cast<std::size_t>(cell.i * image.n + cell.j);
    const int level = image.levels[k];
    return std::string(image.name) + " [" + std::to_string(cell.i) + "][" + std::to_string(cell.j) +
           "] = " + ValueText(image.values[k]) + ", level " + std::to_string(level) + " (" + RangeOf(image, level) +
           ")" + TopOfRange(image, k);
}

std::string ReadoutAt(const Readout& readout, int x, int y) {
    if (!HasCells(readout)) return {};
    if (const auto cell = CellAt(readout, x, y)) return CellText(readout, *cell);
    if (readout.images == 0) return {};
    for (int m = 0; m < 16; ++m) {
        if (!Inside(readout.swatch[static_cast<std::size_t>(m)], x, y)) continue;
        std::string text = "level " + std::to_string(m) + ":";
        for (int k = 0; k < readout.images; ++k) {
            const ReadoutImage& image = readout.image[static_cast<std::size_t>(k)];
            text += (k == 0 ? " " : ", ") + std::string(image.name) + " " + RangeOf(image, m);
        }
        return text;
    }
    return {};
}

std::optional<ReadoutCell> NextCell(const Readout& readout, std::optional<ReadoutCell> from) {
    const int count = CellCount(readout);
    if (count == 0) return std::nullopt;
    // A cell that does not fit this readout, perhaps chosen in a larger one, starts the walk
    // afresh instead of being numbered.
    if (!from || !Valid(readout, *from)) return CellOfIndex(readout, 0);
    return CellOfIndex(readout, (IndexOf(readout, *from) + 1) % count);
}

std::optional<ReadoutCell> PreviousCell(const Readout& readout, std::optional<ReadoutCell> from) {
    const int count = CellCount(readout);
    if (count == 0) return std::nullopt;
    if (!from || !Valid(readout, *from)) return CellOfIndex(readout, count - 1);
    // Adding count first keeps the dividend from going negative, where % would give -1: from cell
    // 0 of 512, 511 % 512 is the last cell.
    return CellOfIndex(readout, (IndexOf(readout, *from) + count - 1) % count);
}

ReadoutRect CellRect(const Readout& readout, ReadoutCell cell) {
    if (!Valid(readout, cell)) return {0, 0, -1, -1};
    if (cell.image == PointsImage) return readout.points.point[static_cast<std::size_t>(cell.i)].mark;
    const ReadoutImage& image = readout.image[static_cast<std::size_t>(cell.image)];
    const int x = image.left + cell.i * image.cell, y = image.top + cell.j * image.cell;
    return {x, y, x + image.cell - 1, y + image.cell - 1};
}

}  // namespace graph
