// The readout's text of a value: four significant digits, the sign kept; and
// the readout of a plot's points: their texts, the point under the pointer,
// the walk and the marks.
#include <gtest/gtest.h>

#include <string>

#include "common/extended.h"
#include "graph/readout.h"
#include "tests/support/extended_values.h"

namespace {

struct ValueCase {
    double value;
    const char* text;
};

TEST(ReadoutValueText, FourSignificantDigitsWithTheSign) {
    // From 1000 up the text is a whole number, so 9999.6 gives 10000 with five digits, and 999.96
    // rounds up to 1000 without a point. Both zeros read "0", and 0.000012345 goes over to an
    // exponent.
    const ValueCase cases[] = {
        {3072, "3072"},
        {17.0666666, "17.07"},
        {0.2, "0.2000"},
        {-1, "-1.000"},
        {0, "0"},
        {-0.0, "0"},
        {2, "2.000"},
        {256, "256.0"},
        {3.16227766, "3.162"},
        {-0.70710678, "-0.7071"},
        {999.96, "1000"},
        {9999.6, "10000"},
        {12345.6, "12346"},
        {-65536, "-65536"},
        {0.00012346, "0.0001235"},
        {0.000012345, "1.234e-05"},
        {-1.084e-19, "-1.084e-19"},
    };
    // The streamed value names the failing case, as the loop carries on after a mismatch.
    for (const ValueCase& c : cases) EXPECT_EQ(graph::ValueText(c.value), c.text) << c.value;
}

TEST(ReadoutValueText, NothingWithoutImages) {
    const graph::Readout none = graph::NoReadout();
    EXPECT_EQ(graph::ReadoutAt(none, 1, 1), "");
    EXPECT_EQ(graph::ReadoutAt(none, 1, 305), "");
    // Passing nullopt asks for the first cell of the walk, which does not exist without images.
    EXPECT_EQ(graph::NextCell(none, std::nullopt), std::nullopt);
    EXPECT_EQ(graph::PreviousCell(none, graph::ReadoutCell{0, 0, 0}), std::nullopt);
}

// ---- A plot's points ------------------------------------------------------

struct PointCase {
    long double place, truth, rebuilt;
    const char* text;  // as point 1 of a plot of periods
};

// The texts of single points, from their own 80-bit values: three decimals
// rounded as option 1 prints values (a 5 in the fourth rounds the magnitude
// up), the difference rebuilt less true, its sign kept where it rounds to 0.
TEST(ReadoutPoints, ThePointsTextFromItsOwnValues) {
    const PointCase cases[] = {
        {0.05L, 0.309016994374947424L, 0.218508012224410536L,
         "point 1 at 0.050 of the period: true 0.309, rebuilt 0.219, difference -0.091"},
        {0.0825L, 0.809L, 0.757L, "point 1 at 0.083 of the period: true 0.809, rebuilt 0.757, difference -0.052"},
        {0.0025L, -1.0L, -1.0L, "point 1 at 0.003 of the period: true -1.000, rebuilt -1.000, difference 0.000"},
        {0.9975L, 0.0001L, -0.0003L, "point 1 at 0.998 of the period: true 0.000, rebuilt -0.000, difference -0.000"},
        {0.5L, 0.25L, 1.2505L, "point 1 at 0.500 of the period: true 0.250, rebuilt 1.251, difference 1.001"},
    };
    for (const PointCase& c : cases) {
        graph::Readout readout = graph::NoReadout();
        readout.points.count = 1;
        readout.points.area = {0, 0, 639, 479};
        readout.points.unit = {'p', 'e', 'r', 'i', 'o', 'd'};
        readout.points.point[0] = {100, {96, 90, 104, 120}, Ext(c.place), Ext(c.truth), Ext(c.rebuilt)};
        EXPECT_EQ(graph::PointText(readout.points, 0), c.text);
        EXPECT_EQ(graph::CellText(readout, {graph::PointsImage, 0, 0}), c.text);
        EXPECT_EQ(graph::ReadoutAt(readout, 300, 200), c.text);
    }
}

// A plot of four points at columns 100, 200, 300 and 400 over rows 50 to 250
// of the window: the pointer reads the point whose column is nearest (the
// left one of two as near), nothing off the area; the walk goes left to
// right and round; each point's mark is its cell's rectangle.
TEST(ReadoutPoints, NearestPointWalkAndMarks) {
    graph::Readout readout = graph::NoReadout();
    EXPECT_FALSE(graph::HasCells(readout));
    auto& points = readout.points;
    points.count = 4;
    points.area = {64, 50, 623, 250};
    points.unit = {'w', 'i', 'n', 'd', 'o', 'w'};
    for (int k = 0; k < 4; ++k)
        points.point[static_cast<std::size_t>(k)] = {100 * (k + 1),
                                                     {100 * (k + 1) - 3, 60 + k, 100 * (k + 1) + 3, 90 + k},
                                                     Extended(k) / 4,
                                                     Extended(k),
                                                     Extended(k) / 2};
    EXPECT_TRUE(graph::HasCells(readout));
    const struct {
        int x, y;
        int point;  // -1: none
    } at[] = {{64, 50, 0},  {149, 100, 0}, {150, 100, 0},  {151, 100, 1}, {260, 250, 2},
              {623, 60, 3}, {63, 100, -1}, {624, 100, -1}, {300, 49, -1}, {300, 251, -1}};
    for (const auto& a : at) {
        const auto cell = graph::CellAt(readout, a.x, a.y);
        const std::string text = graph::ReadoutAt(readout, a.x, a.y);
        if (a.point < 0) {
            EXPECT_EQ(cell, std::nullopt) << a.x << "," << a.y;
            EXPECT_EQ(text, "") << a.x << "," << a.y;
            continue;
        }
        EXPECT_EQ(cell, (graph::ReadoutCell{graph::PointsImage, a.point, 0})) << a.x << "," << a.y;
        EXPECT_EQ(text, graph::PointText(points, a.point));
        EXPECT_EQ(text.substr(0, 8), "point " + std::to_string(a.point + 1) + " ");
    }
    EXPECT_EQ(graph::PointText(points, 2),
              "point 3 at 0.500 of the window: true 2.000, rebuilt 1.000, difference -1.000");
    std::optional<graph::ReadoutCell> cell;
    for (const int want : {0, 1, 2, 3, 0}) {
        cell = graph::NextCell(readout, cell);
        ASSERT_TRUE(cell);
        EXPECT_EQ(*cell, (graph::ReadoutCell{graph::PointsImage, want, 0}));
        EXPECT_EQ(graph::CellRect(readout, *cell), points.point[static_cast<std::size_t>(want)].mark);
    }
    cell.reset();
    for (const int want : {3, 2, 1, 0, 3}) {
        cell = graph::PreviousCell(readout, cell);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->i, want);
    }
    // No point past the count, and no image cell in a plot.
    EXPECT_EQ(graph::CellText(readout, {graph::PointsImage, 4, 0}), "");
    EXPECT_EQ(graph::CellText(readout, {0, 0, 0}), "");
    EXPECT_EQ(graph::CellRect(readout, {graph::PointsImage, -1, 0}), (graph::ReadoutRect{0, 0, -1, -1}));
}

}  // namespace
